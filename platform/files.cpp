// The data folder and the checks made on a file before it is opened.

#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

std::string dataFolder;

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
    return FileIdentity{true, info.dwVolumeSerialNumber, index, {}};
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
    std::error_code error;
    const std::filesystem::path full = std::filesystem::weakly_canonical(WidePath(path), error);
    if (error) return std::nullopt;
    return FileIdentity{false, 0, 0, Utf8Path(full.generic_wstring())};
}

std::optional<FileIdentity> IdentifyStandardOutput() {
    return IdentityOfHandle(GetStdHandle(STD_OUTPUT_HANDLE));
}
#else
namespace {

std::optional<FileIdentity> IdentityOfStat(const struct stat& info) {
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    return FileIdentity{true, static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), {}};
}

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

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) return IdentityOfStat(info);
    std::error_code error;
    const std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
    if (error) return std::nullopt;
    return FileIdentity{false, 0, 0, full.string()};
}

std::optional<FileIdentity> IdentifyStandardOutput() {
    struct stat info {};
    if (fstat(STDOUT_FILENO, &info) != 0) return std::nullopt;
    return IdentityOfStat(info);
}
#endif

bool SameFile(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
    if (!a || !b || a->exists != b->exists) return false;
    if (a->exists) return a->volume == b->volume && a->index == b->index;
    return a->canonical == b->canonical;
}
