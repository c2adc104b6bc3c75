// The data folder and the checks made on a file before it is opened: what every system shares
// (each system's own calls are in its folder of platform/os/).

#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "platform/os/os.h"

namespace {

// Turns names into paths under one data folder, opens and reads data files, and reduces paths to a
// form that can be compared. DataFolder falls back to the current folder on first use, so DataPath
// works before SetDataFolder. The descriptor OpenDataFile returns belongs to the caller, who reads
// it with ReadDataBytes and ends with CloseDataFile.
constexpr int kMostLinksFollowed = 40;  // as many as the system itself follows

std::string dataFolder;

// The current folder can vanish under a running program (removed from another shell).
bool CurrentFolderExists() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return !error && !current.empty();
}

}  // namespace

void SetDataFolder(const std::string& folder) { dataFolder = AbsolutePath(folder.empty() ? "." : folder); }

const std::string& DataFolder() {
    if (dataFolder.empty()) SetDataFolder(".");
    return dataFolder;
}

std::string DataPath(const std::string& name) {
    const std::string& folder = DataFolder();
    // The root already ends in a slash; adding another would give "//name".
    return folder == "/" ? folder + name : folder + "/" + name;
}

int OpenDataFile(const std::string& path, int64_t* size, std::string* reason) {
    const int fd = OpenForReading(path);
    if (fd < 0) {
        *reason = errno == ENOENT ? "file not found" : std::strerror(errno);
        return -1;
    }
    struct stat status {};
    // Checks the opened descriptor rather than the path, so the answer holds for the very file
    // that will be read.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        *reason = "not a file";
        CloseDataFile(fd);
        return -1;
    }
    *size = static_cast<int64_t>(status.st_size);
    return fd;
}

bool ReadCappedDataFile(const std::string& path, int64_t maxBytes, const char* what,
                        std::vector<uint8_t>* bytes, std::string* reason) {
    int64_t size = 0;
    const int fd = OpenDataFile(path, &size, reason);
    if (fd < 0) return false;
    bool ok = size <= maxBytes;
    if (!ok) {
        *reason = "too large (" + std::to_string(size) + " bytes; a " + what + " holds at most " +
                  std::to_string(maxBytes) + ")";
    } else {
        bytes->resize(static_cast<size_t>(size));
        ok = ReadDataBytes(fd, bytes->data(), bytes->size());
        if (!ok) *reason = "cannot read the file";
    }
    CloseDataFile(fd);
    return ok;
}

bool ReadDataBytes(int fd, uint8_t* to, size_t count) {
    while (count > 0) {
        const auto got = ReadSome(fd, to, count);
        // A signal interrupted the read before any bytes came, so it is tried again; zero means
        // the file ended early.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        to += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}

std::string CanonicalName(const std::string& path) {
    if (!IsAbsolutePath(path) && !CurrentFolderExists()) return "";
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path name = fs::absolute(NativePath(path), error);
    for (int followed = 0; !error && followed <= kMostLinksFollowed; ++followed) {
        // Only the folder part is resolved here, so the last name can be tested as a link itself,
        // even a dangling one.
        const fs::path folder = fs::weakly_canonical(name.parent_path(), error);
        if (error) break;
        const fs::path full = folder / name.filename();
        if (!fs::is_symlink(full, error)) return GamePath(full.lexically_normal());
        const fs::path target = fs::read_symlink(full, error);
        // A relative link target counts from the link's own folder, not the current one.
        name = target.is_absolute() ? target : folder / target;
    }
    return "";
}

bool SameFile(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
    if (!a || !b || a->exists != b->exists) return false;
    // A sink never matches, even itself, so several outputs may share it.
    if (a->exists) return a->volume == b->volume && a->index == b->index && !a->sink;
    return a->canonical == b->canonical;
}
