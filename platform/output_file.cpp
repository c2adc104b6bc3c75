// The files a run writes, what every system shares: whole files written beside their place and
// renamed into it (each system's opening, locking, cutting and writing is in its folder of
// platform/os/).

#include "platform/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/os/os.h"
#include "platform/system.h"

namespace {

constexpr int kMostTemporaryNames = 100;
// A long name is cut in its temporary name, so that the name fits any folder the file fits.
constexpr size_t kLongestNameKept = 64;

// The last part of a path, and the folder before it (a link at the end is not followed).
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string JoinedName(const std::string& folder, const std::string& name) {
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A name's first bytes, cut before a UTF-8 character rather than inside one.
std::string Shortened(const std::string& name) {
    if (name.size() <= kLongestNameKept) return name;
    size_t end = kLongestNameKept;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

// A hidden name beside the file that no other writer takes: the process's number and a number
// drawn afresh each time, ".settings.ini.4242.9f3c01d2a4b87e10.tmp".
std::string TemporaryName(const std::string& folder, const std::string& name) {
    static uint64_t drawn = 0;
    const uint64_t random = ClockSeed() ^ (++drawn * 0x9E3779B97F4A7C15ull);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(random));
    return JoinedName(folder, "." + Shortened(name) + "." + std::to_string(ProcessNumber()) + "." + hex + ".tmp");
}

// A device or a FIFO: nothing there to keep whole, only something to write to.
bool WriteDirectly(const std::string& path, const uint8_t* data, size_t size, std::string* reason) {
    OutputFile file;
    const FileResult opened = OpenOutputFile(path, &file, reason);
    if (opened != FileResult::Done) return opened == FileResult::Stopped;
    const FileResult written = WriteOutputFile(file, reinterpret_cast<const char*>(data), size, reason);
    const bool closed = CloseOutputFile(&file, reason);
    return written != FileResult::Failed && closed;
}

// The one way a file is written whole: beside its place, then renamed into it (over what is
// there, or only to a name nobody has).
bool WriteBeside(const std::string& path, const uint8_t* data, size_t size, bool replace, bool* taken,
                 std::string* reason) {
    *taken = false;
    if (!IsAbsolutePath(path) && CurrentDir().empty()) {
        *reason = kNoCurrentFolder;
        return false;
    }
    const std::string target = AbsolutePath(path);
    switch (LookAtPlace(target)) {
        case PlaceOfFile::Absent: break;
        case PlaceOfFile::Regular:
            if (replace) break;
            *taken = true;
            *reason = std::strerror(EEXIST);
            return false;
        case PlaceOfFile::Device:
            if (replace) return WriteDirectly(target, data, size, reason);
            *taken = true;
            *reason = std::strerror(EEXIST);
            return false;
        case PlaceOfFile::Folder:
            *taken = !replace;
            *reason = std::strerror(EISDIR);
            return false;
        case PlaceOfFile::Link:
            *taken = !replace;
            *reason = kSymbolicLink;
            return false;
    }
    const std::string folder = FolderOf(target);
    for (int attempt = 0; attempt < kMostTemporaryNames; ++attempt) {
        const std::string temporary = TemporaryName(folder, NameOf(target));
        bool temporaryTaken = false;
        if (!WriteTemporary(temporary, data, size, &temporaryTaken, reason)) {
            if (temporaryTaken) continue;  // another's name: never touched
            return false;
        }
        if (replace ? RenameOver(temporary, target, reason) : RenameToNewName(temporary, target, taken, reason)) {
            return true;
        }
        RemoveFile(temporary);
        return false;
    }
    *reason = "no free name for a new file beside it";
    return false;
}

}  // namespace

// The folder a canonical name is in (the name less its last part).
std::string FolderOf(const std::string& canonical) {
    const size_t slash = canonical.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : canonical.substr(0, slash + (canonical[slash - 1] == ':' ? 1 : 0));
}

void DiscardOutputFile(OutputFile* file) {
    std::string ignored;
    CloseOutputFile(file, &ignored);
    if (file->created && !file->createdPath.empty()) RemoveFile(file->createdPath);
    *file = OutputFile{};
}

bool ReplaceFileWhole(const std::string& path, const uint8_t* data, size_t size,
                      std::string* reason) {
    bool taken = false;
    return WriteBeside(path, data, size, true, &taken, reason);
}

std::string WholeFilePlaceProblem(const std::string& path) {
    if (!IsAbsolutePath(path) && CurrentDir().empty()) return kNoCurrentFolder;
    switch (LookAtPlace(AbsolutePath(path))) {
        case PlaceOfFile::Folder: return std::strerror(EISDIR);
        case PlaceOfFile::Link: return kSymbolicLink;
        default: return "";
    }
}

bool WriteNewFileWhole(const std::string& path, const uint8_t* data, size_t size, bool* taken,
                       std::string* reason) {
    return WriteBeside(path, data, size, false, taken, reason);
}
