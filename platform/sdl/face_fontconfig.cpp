// The game's face found through fontconfig: "ＲＦシリウス-Ｍ" when installed, otherwise the best
// bold face of the system that has Japanese glyphs.

#include "platform/sdl/face_file.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace {

constexpr char kPreferredFamily[] = "ＲＦシリウス-Ｍ";
constexpr FcChar32 kJapaneseProbe = 0x30EB;  // 'ル'
constexpr char kJapaneseLang[] = "ja";

bool ReadFaceFile(FcPattern* font, FaceFile& out) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return false;
    }
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    int weight = FC_WEIGHT_BOLD;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    out.path = reinterpret_cast<const char*>(file);
    out.index = index;
    out.synthesiseBold = weight < FC_WEIGHT_BOLD;
    return true;
}

bool CoversJapanese(FcPattern* font) {
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch &&
           FcCharSetHasChar(charset, kJapaneseProbe);
}

// The preferred face only when fontconfig lists that very family (a match would always
// substitute something).
bool FindPreferredFace(FaceFile& out) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kPreferredFamily));
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_CHARSET, static_cast<char*>(nullptr));
    FcFontSet* listed = FcFontList(nullptr, pattern, objects);
    bool found = false;
    for (int i = 0; listed && i < listed->nfont && !found; ++i) {
        found = CoversJapanese(listed->fonts[i]) && ReadFaceFile(listed->fonts[i], out);
    }
    if (listed) FcFontSetDestroy(listed);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// The best bold face for Japanese in fontconfig's order that really has Japanese glyphs.
bool FindJapaneseBoldFace(FaceFile& out) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(kJapaneseLang));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    bool found = false;
    for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
        found = CoversJapanese(sorted->fonts[i]) && ReadFaceFile(sorted->fonts[i], out);
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    return found;
}

// Maps the face's file, read only; left unmapped (opened by its path) when it cannot be.
void MapFaceFile(FaceFile& face) {
    const int fd = open(face.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        status.st_size <= INT_MAX) {
        const size_t size = static_cast<size_t>(status.st_size);
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            face.mapped = static_cast<const uint8_t*>(mapped);
            face.mappedSize = size;
        }
    }
    close(fd);
}

}  // namespace

void ReleaseFace(FaceFile& face) {
    if (face.mapped) munmap(const_cast<uint8_t*>(face.mapped), face.mappedSize);
    face = FaceFile{};
}

bool FindFace(FaceFile& out, std::string* error) {
    ReleaseFace(out);
    if (FcInit() && (FindPreferredFace(out) || FindJapaneseBoldFace(out))) {
        MapFaceFile(out);
        return true;
    }
    if (error) *error = "no font with Japanese glyphs found (install fonts-noto-cjk)";
    return false;
}
