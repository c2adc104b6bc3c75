// The files of a POSIX system (Linux, and the web's Emscripten): paths as they are, stat, open
// and read.

#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/os.h"
#include "platform/signals.h"

namespace {

constexpr size_t kReadBlock = 64 * 1024;

// The shift drops any fraction of a MiB: a limit of 3 << 20 bytes reads as "3 MiB", and so would
// half a MiB more.
std::string TooLarge(size_t maxBytes) {
    return "larger than " + std::to_string(maxBytes >> 20) + " MiB";
}

// Compares device and inode with those of /dev/null, not names, so a link to it or a descriptor
// redirected there is recognised too.
bool IsNullDevice(const struct stat& info) {
    struct stat null {};
    return S_ISCHR(info.st_mode) && stat("/dev/null", &null) == 0 && null.st_dev == info.st_dev &&
           null.st_ino == info.st_ino && null.st_rdev == info.st_rdev;
}

FileIdentity IdentityOfStat(const struct stat& info) {
    return FileIdentity{true, IsNullDevice(info), static_cast<uint64_t>(info.st_dev),
                        static_cast<uint64_t>(info.st_ino), {}};
}

}  // namespace

std::filesystem::path NativePath(const std::string& path) { return path; }
std::string GamePath(const std::filesystem::path& path) { return path.string(); }
std::string SystemPathText(const std::filesystem::path& path) { return path.string(); }
std::string SystemFormOfPath(const std::string& path) { return path; }

// O_NONBLOCK keeps the open from hanging on a FIFO without a writer; reads from a regular file are
// unaffected by it.
int OpenForReading(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

int64_t ReadSome(int fd, void* to, size_t count) { return read(fd, to, count); }

void CloseDataFile(int fd) { close(fd); }

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Normalising works on the text alone and follows no symbolic links: "/a/b/../c/" becomes
    // "/a/c/", and the loop below then takes off the slash. The size check keeps the root "/" from
    // becoming empty.
    std::string normal = error ? path : absolute.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

// An empty result means the file can be read. stat follows symbolic links, so a link to a missing
// target counts as "file not found".
std::string UnreadableFileReason(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? "file not found" : std::strerror(errno);
    }
    if (!S_ISREG(status.st_mode)) return "not a file";
    if (access(path.c_str(), R_OK) != 0) return std::strerror(errno);
    return "";
}

bool IsFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string FolderProblem(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::strerror(errno);
    if (!S_ISDIR(status.st_mode)) return std::strerror(ENOTDIR);
    // On a folder X_OK asks for the right to reach names inside it, not to list or write them;
    // OutputPlaceProblem checks writing separately.
    if (access(path.c_str(), X_OK) != 0) return errno == EACCES ? "permission denied" : std::strerror(errno);
    return "";
}

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

// An existing file is known by its device and inode, so hard links and different spellings agree.
// A path that stat cannot reach is known by its canonical name instead, which lets two spellings
// of a file not made yet be compared.
std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) return IdentityOfStat(info);
    const std::string canonical = CanonicalName(path);
    if (canonical.empty()) return std::nullopt;
    return FileIdentity{false, false, 0, 0, canonical};
}

// Asks the descriptor, so output redirected to a file gets the same device and inode that
// IdentifyFile finds by path.
std::optional<FileIdentity> IdentifyStandardOutput() {
    struct stat info {};
    if (fstat(STDOUT_FILENO, &info) != 0) return std::nullopt;
    return IdentityOfStat(info);
}

// Opened and read as any reader would, so that a FIFO waits for its writer; a stop signal
// interrupts the wait (the handlers do not restart calls).
FileResult ReadWholeFile(const std::string& path, size_t maxBytes, std::string* text,
                         std::string* reason) {
    // A stop signal that came before the open would not interrupt it: look first.
    int fd = -1;
    while (!StopRequested() && (fd = open(path.c_str(), O_RDONLY | O_CLOEXEC)) < 0) {
        if (errno != EINTR) {
            *reason = std::strerror(errno);
            return FileResult::Failed;
        }
    }
    if (fd < 0) return FileResult::Stopped;
    char block[kReadBlock];
    FileResult result = FileResult::Done;
    for (;;) {
        const ssize_t got = read(fd, block, sizeof block);
        if (got > 0) {
            text->append(block, static_cast<size_t>(got));
            if (text->size() <= maxBytes) continue;
            *reason = TooLarge(maxBytes);
            result = FileResult::Failed;
        } else if (got < 0 && errno == EINTR) {
            if (!StopRequested()) continue;
            result = FileResult::Stopped;
        } else if (got < 0) {
            *reason = std::strerror(errno);
            result = FileResult::Failed;
        }
        break;
    }
    close(fd);
    return result;
}
