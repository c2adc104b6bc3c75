// The files a run writes, what every system shares: whole files written beside their place and
// renamed into it (each system's opening, locking, cutting and writing is in its folder of
// platform/os/).

#include "platform/output_file.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/os/os.h"
#include "platform/system.h"

namespace {

constexpr int kMostTemporaryNames = 100;

// A name beside the file, for writing it before it is renamed into place: hidden, and short
// enough for any folder a name fits in.
std::string TemporaryName(const std::string& folder, int attempt) {
    const std::string separator = folder.back() == '/' ? "" : "/";
    return folder + separator + ".nuinui-" + std::to_string(ClockSeed() % 1000000) + "-" +
           std::to_string(attempt) + ".part";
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
    const std::string target = CanonicalName(path);
    if (target.empty()) {
        *reason = IsAbsolutePath(path) ? std::strerror(ELOOP) : kNoCurrentFolder;
        return false;
    }
    if (!IsReplaceableOrAbsent(target)) {
        // A device or a FIFO: there is nothing to keep whole, only something to write to.
        OutputFile file;
        const FileResult opened = OpenOutputFile(target, &file, reason);
        if (opened != FileResult::Done) return opened == FileResult::Stopped;
        const FileResult written =
            WriteOutputFile(file, reinterpret_cast<const char*>(data), size, reason);
        const bool closed = CloseOutputFile(&file, reason);
        return written != FileResult::Failed && closed;
    }
    const std::string folder = FolderOf(target);
    for (int attempt = 0; attempt < kMostTemporaryNames; ++attempt) {
        const std::string temporary = TemporaryName(folder, attempt);
        bool taken = false;
        if (!WriteTemporary(temporary, data, size, &taken, reason)) {
            if (taken) continue;  // another file's name: never touched
            RemoveFile(temporary);
            return false;
        }
        if (RenameOver(temporary, target, reason)) return true;
        RemoveFile(temporary);
        return false;
    }
    return false;
}
