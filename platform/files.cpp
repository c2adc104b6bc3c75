// The data folder and the checks made on a file before it is opened.

#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "platform/signals.h"

namespace {

constexpr int kMostLinksFollowed = 40;  // as many as the system itself follows
constexpr size_t kReadBlock = 64 * 1024;

std::string dataFolder;

// A path for the standard library's file system functions (on Windows by its UTF-16 name), and
// back as the game's UTF-8 with forward slashes.
#ifdef _WIN32
std::filesystem::path NativePath(const std::string& path) { return WidePath(path); }
std::string GamePath(const std::filesystem::path& path) { return Utf8Path(path.generic_wstring()); }
#else
std::filesystem::path NativePath(const std::string& path) { return path; }
std::string GamePath(const std::filesystem::path& path) { return path.string(); }
#endif

// The current folder can vanish under a running program (removed from another shell).
bool CurrentFolderExists() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return !error && !current.empty();
}

std::string TooLarge(size_t maxBytes) {
    return "larger than " + std::to_string(maxBytes >> 20) + " MiB";
}

}  // namespace

#ifdef _WIN32
std::wstring WidePath(const std::string& utf8) {
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8Path(const std::wstring& wide) {
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// With forward slashes, as every path the game joins: "C:/Games/nuinui/assets".
std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(WidePath(path), error);
    std::string normal = error ? path : Utf8Path(absolute.lexically_normal().generic_wstring());
    const size_t root = normal.size() > 1 && normal[1] == ':' ? 3 : 1;  // "C:/" stays whole
    while (normal.size() > root && normal.back() == '/') normal.pop_back();
    return normal;
}
#else
std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    std::string normal = error ? path : absolute.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}
#endif

void SetDataFolder(const std::string& folder) { dataFolder = AbsolutePath(folder.empty() ? "." : folder); }

const std::string& DataFolder() {
    if (dataFolder.empty()) SetDataFolder(".");
    return dataFolder;
}

std::string DataPath(const std::string& name) {
    const std::string& folder = DataFolder();
    return folder == "/" ? folder + name : folder + "/" + name;
}

#ifdef _WIN32
namespace {

// The file's status, by its UTF-16 name.
bool StatusOf(const std::string& path, struct _stat64* status) {
    return _wstat64(WidePath(path).c_str(), status) == 0;
}

bool IsRegular(const struct _stat64& status) { return (status.st_mode & _S_IFMT) == _S_IFREG; }
bool IsDirectory(const struct _stat64& status) { return (status.st_mode & _S_IFMT) == _S_IFDIR; }
bool MayRead(const std::string& path) { return _waccess(WidePath(path).c_str(), 4) == 0; }

// The volume and the file's number on it, for a file on a disk (not a console or a pipe).
std::optional<FileIdentity> IdentityOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return std::nullopt;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    const uint64_t index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return FileIdentity{true, false, info.dwVolumeSerialNumber, index, {}};
}

std::optional<FileIdentity> IdentityOfExistingFile(const std::string& path, bool* exists) {
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE handle = CreateFileW(WidePath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    *exists = handle != INVALID_HANDLE_VALUE;
    if (!*exists) return std::nullopt;
    const std::optional<FileIdentity> identity = IdentityOfHandle(handle);
    CloseHandle(handle);
    return identity;
}

int OpenForReading(const std::string& path) {
    return _wopen(WidePath(path).c_str(), _O_RDONLY | _O_BINARY);
}

int ReadSome(int fd, void* to, size_t count) {
    return _read(fd, to, static_cast<unsigned>(std::min<size_t>(count, INT_MAX)));
}

}  // namespace

std::string UnreadableFileReason(const std::string& path) {
    struct _stat64 status {};
    if (!StatusOf(path, &status)) return errno == ENOENT ? "file not found" : std::strerror(errno);
    if (!IsRegular(status)) return "not a file";
    if (!MayRead(path)) return std::strerror(errno);
    return "";
}

bool IsFolder(const std::string& path) {
    struct _stat64 status {};
    return StatusOf(path, &status) && IsDirectory(status);
}

// Windows keeps no search permission apart from reading.
std::string FolderProblem(const std::string& path) {
    struct _stat64 status {};
    if (!StatusOf(path, &status)) return std::strerror(errno);
    return IsDirectory(status) ? "" : std::strerror(ENOTDIR);
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    return _wfopen(WidePath(path).c_str(), WidePath(mode).c_str());
}

// "\games\x" is on the current drive, never under the current folder: absolute enough.
bool IsAbsolutePath(const std::string& path) {
    return std::filesystem::path(WidePath(path)).has_root_directory();
}

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    bool exists = false;
    const std::optional<FileIdentity> identity = IdentityOfExistingFile(path, &exists);
    if (exists) return identity;
    const std::string canonical = CanonicalName(path);
    if (canonical.empty()) return std::nullopt;
    return FileIdentity{false, false, 0, 0, canonical};
}

std::optional<FileIdentity> IdentifyStandardOutput() {
    return IdentityOfHandle(GetStdHandle(STD_OUTPUT_HANDLE));
}

// Windows has no FIFOs to wait on, and a stop signal interrupts no read.
FileResult ReadWholeFile(const std::string& path, size_t maxBytes, std::string* text,
                         std::string* reason) {
    const int fd = OpenForReading(path);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return FileResult::Failed;
    }
    char block[kReadBlock];
    int got = 0;
    while ((got = ReadSome(fd, block, sizeof block)) > 0 && text->size() <= maxBytes) {
        text->append(block, static_cast<size_t>(got));
    }
    const int readError = errno;
    _close(fd);
    if (got < 0) {
        *reason = std::strerror(readError);
        return FileResult::Failed;
    }
    if (text->size() > maxBytes) {
        *reason = TooLarge(maxBytes);
        return FileResult::Failed;
    }
    return FileResult::Done;
}
#else
namespace {

bool IsNullDevice(const struct stat& info) {
    struct stat null {};
    return S_ISCHR(info.st_mode) && stat("/dev/null", &null) == 0 && null.st_dev == info.st_dev &&
           null.st_ino == info.st_ino && null.st_rdev == info.st_rdev;
}

FileIdentity IdentityOfStat(const struct stat& info) {
    return FileIdentity{true, IsNullDevice(info), static_cast<uint64_t>(info.st_dev),
                        static_cast<uint64_t>(info.st_ino), {}};
}

int OpenForReading(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

ssize_t ReadSome(int fd, void* to, size_t count) { return read(fd, to, count); }

}  // namespace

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
    if (access(path.c_str(), X_OK) != 0) return errno == EACCES ? "permission denied" : std::strerror(errno);
    return "";
}

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) return IdentityOfStat(info);
    const std::string canonical = CanonicalName(path);
    if (canonical.empty()) return std::nullopt;
    return FileIdentity{false, false, 0, 0, canonical};
}

std::optional<FileIdentity> IdentifyStandardOutput() {
    struct stat info {};
    if (fstat(STDOUT_FILENO, &info) != 0) return std::nullopt;
    return IdentityOfStat(info);
}

// Opened and read as any reader would, so that a FIFO waits for its writer; a stop signal
// interrupts the wait (the handlers do not restart calls).
FileResult ReadWholeFile(const std::string& path, size_t maxBytes, std::string* text,
                         std::string* reason) {
    int fd = -1;
    while ((fd = open(path.c_str(), O_RDONLY | O_CLOEXEC)) < 0) {
        if (errno != EINTR) {
            *reason = std::strerror(errno);
            return FileResult::Failed;
        }
        if (StopRequested()) return FileResult::Stopped;
    }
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
#endif

int OpenDataFile(const std::string& path, int64_t* size, std::string* reason) {
    const int fd = OpenForReading(path);
    if (fd < 0) {
        *reason = errno == ENOENT ? "file not found" : std::strerror(errno);
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        *reason = "not a file";
        CloseDataFile(fd);
        return -1;
    }
    *size = static_cast<int64_t>(status.st_size);
    return fd;
}

bool ReadDataBytes(int fd, uint8_t* to, size_t count) {
    while (count > 0) {
        const auto got = ReadSome(fd, to, count);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        to += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}

void CloseDataFile(int fd) {
#ifdef _WIN32
    _close(fd);
#else
    close(fd);
#endif
}

std::string CanonicalName(const std::string& path) {
    if (!IsAbsolutePath(path) && !CurrentFolderExists()) return "";
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path name = fs::absolute(NativePath(path), error);
    for (int followed = 0; !error && followed <= kMostLinksFollowed; ++followed) {
        const fs::path folder = fs::weakly_canonical(name.parent_path(), error);
        if (error) break;
        const fs::path full = folder / name.filename();
        if (!fs::is_symlink(full, error)) return GamePath(full.lexically_normal());
        const fs::path target = fs::read_symlink(full, error);
        name = target.is_absolute() ? target : folder / target;
    }
    return "";
}

bool SameFile(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
    if (!a || !b || a->exists != b->exists) return false;
    if (a->exists) return a->volume == b->volume && a->index == b->index && !a->sink;
    return a->canonical == b->canonical;
}
