// The files of Windows: every name through its UTF-16 form, the C library's _w calls and the
// system's handles.

#include "platform/files.h"

#include <windows.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/os/os.h"
#include "platform/os/windows/system_error.h"
#include "platform/os/windows/wide_path.h"

namespace {

// Turns each UTF-8 name into UTF-16 at the moment of a system or C library call, and turns results
// back into UTF-8. Whole-file reading goes through the same descriptor calls offered to callers
// that read piece by piece, so both get raw bytes. File identity comes from an opened handle when
// the name can be opened, and from the canonical name otherwise. Failures are mostly told through
// errno, which has to be read before another C library call can change it.
constexpr size_t kReadBlock = 64 * 1024;

// Whole MiB, since a shift by 20 divides by 1048576: a limit of 16777216 gives "larger than 16
// MiB".
std::string TooLarge(size_t maxBytes) {
    return "larger than " + std::to_string(maxBytes >> 20) + " MiB";
}

// The file's status, by its UTF-16 name.
bool StatusOf(const std::string& path, struct _stat64* status) {
    return _wstat64(WidePath(path).c_str(), status) == 0;
}

bool IsRegular(const struct _stat64& status) { return (status.st_mode & _S_IFMT) == _S_IFREG; }
bool IsDirectory(const struct _stat64& status) { return (status.st_mode & _S_IFMT) == _S_IFDIR; }
bool MayRead(const std::string& path) { return _waccess(WidePath(path).c_str(), 4) == 0; }

// The volume and the file's number on it, for a file on a disk (not a console or a pipe).
std::optional<FileIdentity> IdentityOfHandle(HANDLE handle) {
    // Folders, pipes, consoles and absent handles give nullopt. The handle stays open: closing it
    // is the caller's business.
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return std::nullopt;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    // The system hands the number over as two 32-bit halves. The high half is widened before the
    // shift, as shifting a 32-bit value by 32 is undefined; high 1 and low 2 make 4294967298.
    const uint64_t index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return FileIdentity{true, false, info.dwVolumeSerialNumber, index, {}};
}

// Reports through exists whether the name could be opened, so that the caller can tell a folder,
// which opens but has no identity here, from a name that did not open.
std::optional<FileIdentity> IdentityOfExistingFile(const std::string& path, bool* exists) {
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // Access 0 asks only for the file's attributes, so a file another program is writing can still
    // be looked at. The backup flag is what lets CreateFileW open a folder.
    HANDLE handle = CreateFileW(WidePath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    *exists = handle != INVALID_HANDLE_VALUE;
    if (!*exists) return std::nullopt;
    const std::optional<FileIdentity> identity = IdentityOfHandle(handle);
    CloseHandle(handle);
    return identity;
}

}  // namespace

// The first call measures and the second fills. The size is passed explicitly, so no terminating
// zero is counted, and an empty name gives an empty result. The length is in UTF-16 units, not
// characters: a character outside the basic plane takes two.
std::wstring WidePath(const std::string& utf8) {
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

// The same two steps in the other direction; the last two arguments must be null for CP_UTF8.
std::string Utf8Path(const std::wstring& wide) {
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string SystemErrorText(unsigned long error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
    LocalFree(text);
    // The system ends its sentence with a full stop and a line break.
    while (!words.empty() && (std::iswspace(words.back()) || words.back() == L'.')) words.pop_back();
    const std::string number = "Windows error " + std::to_string(error);
    return words.empty() ? number : Utf8Path(words) + " (" + number + ")";
}

std::filesystem::path NativePath(const std::string& path) { return WidePath(path); }
// Forward slashes for paths the game joins and compares; SystemPathText below leaves the
// separators as the path holds them.
std::string GamePath(const std::filesystem::path& path) { return Utf8Path(path.generic_wstring()); }
std::string SystemPathText(const std::filesystem::path& path) { return Utf8Path(path.wstring()); }

std::string SystemFormOfPath(const std::string& path) {
    std::string shown = path;
    std::replace(shown.begin(), shown.end(), '/', '\\');
    return shown;
}

// Without _O_BINARY the C library would turn CR LF into LF and take a Ctrl-Z byte for the end of
// the file.
int OpenForReading(const std::string& path) {
    return _wopen(WidePath(path).c_str(), _O_RDONLY | _O_BINARY);
}

// _read accepts no count above INT_MAX, so a larger request is cut down and the caller must be
// ready for fewer bytes than it asked for. 0 is the end of the file, -1 an error with errno set.
int64_t ReadSome(int fd, void* to, size_t count) {
    return _read(fd, to, static_cast<unsigned>(std::min<size_t>(count, INT_MAX)));
}

void CloseDataFile(int fd) { _close(fd); }

// With forward slashes, as every path the game joins: "C:/Games/nuinui/assets".
std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(WidePath(path), error);
    std::string normal = error ? path : Utf8Path(absolute.lexically_normal().generic_wstring());
    // "C:/Games/" loses its last slash and becomes "C:/Games", while "C:/" is already 3 characters
    // long and is left alone: "C:" would mean the current folder of that drive.
    const size_t root = normal.size() > 1 && normal[1] == ':' ? 3 : 1;  // "C:/" stays whole
    while (normal.size() > root && normal.back() == '/') normal.pop_back();
    return normal;
}

// An empty answer means the file can be read. Existence is checked first, then kind, then
// permission, so the reason names the first obstacle.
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
    // "C:/x" has a root directory and counts as absolute; "C:x" has only a drive, is relative to
    // that drive's current folder, and does not count.
    return std::filesystem::path(WidePath(path)).has_root_directory();
}

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    bool exists = false;
    const std::optional<FileIdentity> identity = IdentityOfExistingFile(path, &exists);
    // A name that opened but has no identity stays without one; the canonical name stands in only
    // for a name that did not open.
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
    // Appends to text without clearing it, so what text already holds counts towards maxBytes.
    const int fd = OpenForReading(path);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return FileResult::Failed;
    }
    char block[kReadBlock];
    int64_t got = 0;
    // The size is checked before each append, so text outgrows maxBytes by one block of 64 KiB at
    // most, however large the file is. That excess is what tells a file too large from one exactly
    // at the limit.
    while ((got = ReadSome(fd, block, sizeof block)) > 0 && text->size() <= maxBytes) {
        text->append(block, static_cast<size_t>(got));
    }
    // Kept now because _close may overwrite errno.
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
