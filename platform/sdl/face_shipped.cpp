// The game's face shipped in the data folder, where the system has no fontconfig (a browser,
// Windows): the subset of Noto Sans CJK JP Bold holding the characters the game draws, read
// whole at start-up.

#include "platform/sdl/face_file.h"

#include "platform/files.h"

namespace {

constexpr char kShippedFace[] = "NotoSansCJKjp-Bold-game.otf";
// No face the game ships comes near this (its subset takes under a megabyte).
constexpr int64_t kMaxShippedFaceBytes = int64_t{64} << 20;

bool ReadShippedFace(FaceFile& out, std::string& reason) {
    int64_t size = 0;
    const int fd = OpenDataFile(out.path, &size, &reason);
    if (fd < 0) return false;
    bool ok = size <= kMaxShippedFaceBytes;
    if (ok) {
        out.bytes.resize(static_cast<size_t>(size));
        ok = ReadDataBytes(fd, out.bytes.data(), out.bytes.size());
        if (!ok) reason = "cannot read the file";
    } else {
        reason = "too large (" + std::to_string(size) + " bytes)";
    }
    CloseDataFile(fd);
    return ok;
}

}  // namespace

bool FindFace(FaceFile& out, std::string* error) {
    out = FaceFile{DataPath(kShippedFace), 0, false, {}, nullptr, 0};
    std::string reason;
    if (ReadShippedFace(out, reason)) return true;
    if (error) *error = "cannot open the game's font: " + reason;
    return false;
}

void ReleaseFace(FaceFile& face) { face = FaceFile{}; }

std::string FaceChoiceFolder() { return ""; }
void RememberFaceChoiceIn(const std::string& /*folder*/) {}
void KeepFaceChoice() {}
