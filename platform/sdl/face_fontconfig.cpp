// The game's face found through fontconfig: "ＲＦシリウス-Ｍ" when installed, otherwise the best
// bold face of the system that has Japanese glyphs. The choice is remembered in the state
// folder, and taken from there while nothing it rests on has changed.

#include "platform/sdl/face_file.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/files.h"
#include "platform/os/os.h"
#include "platform/output_file.h"
#include "platform/run_store.h"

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

// --- The choice remembered from one start to the next ---
//
// Most of what finding the face costs is fontconfig's start (FcInit: it parses its
// configuration and maps the cache of every font folder), some 5 ms of a start's 40. So the face
// chosen is written down in the state folder, with what the choice rested on: the record's own
// form, fontconfig's version, the environment fontconfig reads, and the state (device, inode,
// type, size, modification and change times) of the face's file, of every configuration file
// and folder fontconfig read and the folders they are in, of the places a user's configuration
// would be read from, and of every font folder. A start takes the face from the record without
// fontconfig only while every one of those is as it was: a font added to or taken from a
// folder, a configuration changed, added or taken away, or a face file changed or gone sends it
// to fontconfig afresh (fontconfig itself tells a changed folder by its times, as this does).

constexpr char kChoiceFile[] = "face-choice";
constexpr char kChoiceHead[] = "nuinui face choice 1\n";
constexpr int64_t kMaxChoiceBytes = int64_t{256} << 10;
constexpr char kNothingThere[] = "-";
const char* const kVariablesFontconfigReads[] = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",    "XDG_CONFIG_HOME",
    "XDG_DATA_HOME",   "XDG_CACHE_HOME",  "LANG",               "LC_ALL",  "LC_CTYPE",
    "LANGUAGE",
};

std::string choiceFolder;   // "" for a run that neither reads nor writes the record
std::string choiceToWrite;  // the record of a face looked up afresh, written once the run starts

// What is at path now, in one word list; kNothingThere when nothing is.
std::string StateOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return kNothingThere;
    return std::to_string(status.st_dev) + " " + std::to_string(status.st_ino) + " " +
           std::to_string(status.st_mode) + " " + std::to_string(status.st_size) + " " +
           std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec) +
           " " + std::to_string(status.st_ctim.tv_sec) + "." +
           std::to_string(status.st_ctim.tv_nsec);
}

// The record's first lines: its form, fontconfig's version and the environment it reads.
std::string ChoiceGrounds() {
    std::string text = kChoiceHead;
    text += "fontconfig " + std::to_string(FcGetVersion()) + "\n";
    for (const char* name : kVariablesFontconfigReads) {
        const char* value = std::getenv(name);
        text += std::string("env ") + name + (value ? std::string("=") + value : "") + "\n";
    }
    return text;
}

void TakePaths(FcStrList* list, std::vector<std::string>& paths) {
    if (list == nullptr) return;
    while (const FcChar8* path = FcStrListNext(list)) {
        paths.emplace_back(reinterpret_cast<const char*>(path));
    }
    FcStrListDone(list);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// Where a user's own configuration is read from when it is there (fontconfig's conf.d/50-user):
// its coming is a change too.
void TakeUserConfigurationPlaces(std::vector<std::string>& paths) {
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string configFolder = config && *config == '/' ? config : "";
    if (configFolder.empty() && home && *home == '/') configFolder = std::string(home) + "/.config";
    if (!configFolder.empty()) {
        for (const char* place : {"/fontconfig", "/fontconfig/fonts.conf", "/fontconfig/conf.d"}) {
            paths.push_back(configFolder + place);
        }
    }
    if (home && *home == '/') {
        for (const char* place : {"/.fonts.conf", "/.fonts.conf.d"}) paths.push_back(home + std::string(place));
    }
}

// Every path the choice rests on besides the face's file, once fontconfig has started.
std::vector<std::string> PathsTheChoiceRestsOn() {
    FcConfig* config = FcConfigGetCurrent();
    std::vector<std::string> paths;
    TakePaths(FcConfigGetConfigFiles(config), paths);
    const size_t configurationFiles = paths.size();
    for (size_t i = 0; i < configurationFiles; ++i) paths.push_back(FolderOf(paths[i]));
    TakePaths(FcConfigGetConfigDirs(config), paths);
    TakePaths(FcConfigGetFontDirs(config), paths);
    TakeUserConfigurationPlaces(paths);
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

bool FitsALine(const std::string& path) { return path.find('\n') == std::string::npos; }

// The record of a face just found through fontconfig; "" when a path cannot be written in a
// line of it.
std::string ChoiceRecord(const FaceFile& face) {
    if (!FitsALine(face.path)) return "";
    std::string text = ChoiceGrounds() + "face " + std::to_string(face.index) + " " +
                       (face.synthesiseBold ? "1" : "0") + " " + StateOf(face.path) + "\t" +
                       face.path + "\n";
    for (const std::string& path : PathsTheChoiceRestsOn()) {
        if (!FitsALine(path)) return "";
        text += "path " + StateOf(path) + "\t" + path + "\n";
    }
    return text;
}

// Splits "STATE\tPATH" into its two parts, checks that what is at the path is in that state.
bool StillAsRecorded(const std::string& statedPath, std::string* path) {
    const size_t tab = statedPath.find('\t');
    if (tab == std::string::npos) return false;
    *path = statedPath.substr(tab + 1);
    return !path->empty() && StateOf(*path) == statedPath.substr(0, tab);
}

// The face the record names, when every path it rests on is as it was.
bool TakeRememberedFace(FaceFile& out) {
    if (choiceFolder.empty()) return false;
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadCappedDataFile(choiceFolder + "/" + kChoiceFile, kMaxChoiceBytes, "record", &bytes,
                            &reason)) {
        return false;
    }
    const std::string text(bytes.begin(), bytes.end());
    const std::string grounds = ChoiceGrounds();
    if (text.compare(0, grounds.size(), grounds) != 0 || text.empty() || text.back() != '\n') {
        return false;
    }
    FaceFile face;
    bool faceSeen = false;
    for (size_t at = grounds.size(); at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        std::string path;
        if (!faceSeen) {
            int index = 0;
            int bold = 0;
            int consumed = 0;
            if (std::sscanf(line.c_str(), "face %d %d %n", &index, &bold, &consumed) != 2 ||
                consumed == 0 || index < 0 || (bold != 0 && bold != 1) ||
                !StillAsRecorded(line.substr(static_cast<size_t>(consumed)), &path)) {
                return false;
            }
            face.path = path;
            face.index = index;
            face.synthesiseBold = bold == 1;
            faceSeen = true;
        } else if (line.compare(0, 5, "path ") != 0 || !StillAsRecorded(line.substr(5), &path)) {
            return false;
        }
    }
    if (!faceSeen) return false;
    out = face;
    return true;
}

bool LookUpFace(FaceFile& out) {
    if (!FcInit() || !(FindPreferredFace(out) || FindJapaneseBoldFace(out))) return false;
    if (!choiceFolder.empty()) choiceToWrite = ChoiceRecord(out);
    return true;
}

}  // namespace

void RememberFaceChoiceIn(const std::string& folder) {
    choiceFolder = folder;
    choiceToWrite.clear();
}

std::string FaceChoiceFolder() { return StateFolderOfTheUser(); }

void KeepFaceChoice() {
    if (choiceFolder.empty() || choiceToWrite.empty()) return;
    std::string reason;
    if (MakeFolders(choiceFolder, &reason)) {
        ReplaceFileWhole(choiceFolder + "/" + kChoiceFile,
                         reinterpret_cast<const uint8_t*>(choiceToWrite.data()),
                         choiceToWrite.size(), &reason);
    }
    choiceToWrite.clear();
}

void ReleaseFace(FaceFile& face) {
    if (face.mapped) munmap(const_cast<uint8_t*>(face.mapped), face.mappedSize);
    face = FaceFile{};
}

bool FindFace(FaceFile& out, std::string* error) {
    ReleaseFace(out);
    if (TakeRememberedFace(out) || LookUpFace(out)) {
        MapFaceFile(out);
        return true;
    }
    if (error) *error = "no font with Japanese glyphs found (install fonts-noto-cjk)";
    return false;
}
