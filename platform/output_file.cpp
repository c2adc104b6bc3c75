// The files a run writes: opened uncut and locked, cut once all are open, written to the last
// byte with an eye on stop signals; whole files written beside their place and renamed into it.

#include "platform/output_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "platform/files.h"
#include "platform/signals.h"
#include "platform/system.h"

namespace {

constexpr char kLockHeld[] = "another run is writing it";
constexpr char kNoCurrentFolder[] = "the current folder no longer exists";
constexpr int kMostTemporaryNames = 100;

// The folder a canonical name is in, and its last part.
std::string FolderOf(const std::string& canonical) {
    const size_t slash = canonical.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : canonical.substr(0, slash + (canonical[slash - 1] == ':' ? 1 : 0));
}

// A name beside the file, for writing it before it is renamed into place: hidden, and short
// enough for any folder a name fits in.
std::string TemporaryName(const std::string& folder, int attempt) {
    const std::string separator = folder.back() == '/' ? "" : "/";
    return folder + separator + ".nuinui-" + std::to_string(ClockSeed() % 1000000) + "-" +
           std::to_string(attempt) + ".part";
}

}  // namespace

#ifdef _WIN32
namespace {

HANDLE HandleOf(const OutputFile& file) { return reinterpret_cast<HANDLE>(file.handle); }

// The system's errors as the C library words them, so that messages read alike everywhere.
std::string ReasonOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return std::strerror(ENOENT);
        case ERROR_ACCESS_DENIED: return std::strerror(EACCES);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return std::strerror(ENOSPC);
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return kLockHeld;
        default: return "Windows error " + std::to_string(error);
    }
}

HANDLE CreateForWriting(const std::string& path, DWORD disposition) {
    // Others may read the file while it is written, never write it.
    return CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool WriteAll(HANDLE handle, const char* data, size_t size, std::string* reason) {
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle, data, chunk, &written, nullptr) || written == 0) {
            *reason = ReasonOf(GetLastError());
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

FileResult OpenOutputFile(const std::string& path, OutputFile* file, std::string* reason) {
    HANDLE handle = CreateForWriting(path, CREATE_NEW);
    bool created = handle != INVALID_HANDLE_VALUE;
    if (!created && GetLastError() == ERROR_FILE_EXISTS) handle = CreateForWriting(path, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) {
        *reason = ReasonOf(GetLastError());
        return FileResult::Failed;
    }
    *file = OutputFile{};
    file->handle = reinterpret_cast<intptr_t>(handle);
    file->regular = GetFileType(handle) == FILE_TYPE_DISK;
    file->created = created;
    if (created) file->createdPath = path;
    return FileResult::Done;
}

OutputFile StandardOutputFile() {
    OutputFile file;
    file.handle = _get_osfhandle(_fileno(stdout));
    file.standardOutput = true;
    return file;
}

bool CutOutputFile(const OutputFile& file, std::string* reason) {
    if (!file.regular || file.created) return true;
    LARGE_INTEGER start{};
    if (SetFilePointerEx(HandleOf(file), start, nullptr, FILE_BEGIN) && SetEndOfFile(HandleOf(file))) {
        return true;
    }
    *reason = ReasonOf(GetLastError());
    return false;
}

// Windows' console stop runs the handler on a thread of its own and interrupts no write.
FileResult WriteOutputFile(const OutputFile& file, const char* data, size_t size,
                           std::string* reason) {
    if (file.handle == -1) {
        *reason = std::strerror(EBADF);
        return FileResult::Failed;
    }
    return WriteAll(HandleOf(file), data, size, reason) ? FileResult::Done : FileResult::Failed;
}

bool CloseOutputFile(OutputFile* file, std::string* reason) {
    if (!file->IsOpen() || file->standardOutput) return true;
    const bool closed = CloseHandle(HandleOf(*file)) != 0;
    if (!closed) *reason = ReasonOf(GetLastError());
    file->handle = -1;
    return closed;
}

std::string OutputPlaceProblem(const std::string& path) {
    struct _stat64 status {};
    if (_wstat64(WidePath(path).c_str(), &status) == 0) {
        if ((status.st_mode & _S_IFMT) == _S_IFDIR) return std::strerror(EISDIR);
        if (_waccess(WidePath(path).c_str(), 2) != 0) return std::strerror(errno);
        return "";
    }
    const std::string canonical = CanonicalName(path);
    if (canonical.empty()) return std::strerror(ENOENT);
    return FolderProblem(FolderOf(canonical));
}

bool CreateFileExclusively(const std::string& path, bool* exists, std::string* reason) {
    const HANDLE handle = CreateForWriting(path, CREATE_NEW);
    *exists = handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS;
    if (handle == INVALID_HANDLE_VALUE) {
        *reason = ReasonOf(GetLastError());
        return false;
    }
    CloseHandle(handle);
    return true;
}

void RemoveFile(const std::string& path) { _wunlink(WidePath(path).c_str()); }

namespace {

bool IsDiskFileOrAbsent(const std::string& path) {
    const HANDLE handle = CreateFileW(WidePath(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return true;
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    CloseHandle(handle);
    return disk;
}

// A new file made beside the target, written and flushed to the disk.
bool WriteTemporary(const std::string& temporary, const uint8_t* data, size_t size, bool* taken,
                    std::string* reason) {
    const HANDLE handle = CreateForWriting(temporary, CREATE_NEW);
    if (handle == INVALID_HANDLE_VALUE) {
        *taken = GetLastError() == ERROR_FILE_EXISTS;
        *reason = ReasonOf(GetLastError());
        return false;
    }
    bool ok = WriteAll(handle, reinterpret_cast<const char*>(data), size, reason);
    if (ok && !FlushFileBuffers(handle)) {
        *reason = ReasonOf(GetLastError());
        ok = false;
    }
    CloseHandle(handle);
    return ok;
}

bool RenameOver(const std::string& from, const std::string& to, std::string* reason) {
    if (MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    *reason = ReasonOf(GetLastError());
    return false;
}

}  // namespace
#else
namespace {

constexpr mode_t kCreateMode = 0666;  // less the user's umask
constexpr int kOutputFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
// How often a wait for a reader looks for a stop signal.
constexpr int kStopLookMilliseconds = 100;

int DescriptorOf(const OutputFile& file) { return static_cast<int>(file.handle); }

bool IsFifo(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// Opens without waiting: a FIFO nobody reads gives ENXIO instead of blocking. Made when the name
// is free (through a symbolic link to a file not made yet, too).
int OpenWithoutWaiting(const std::string& path, bool* created) {
    *created = false;
    int fd = open(path.c_str(), kOutputFlags | O_NONBLOCK | O_CREAT | O_EXCL, kCreateMode);
    if (fd >= 0) {
        *created = true;
        return fd;
    }
    if (errno != EEXIST) return -1;
    fd = open(path.c_str(), kOutputFlags | O_NONBLOCK);
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = open(path.c_str(), kOutputFlags | O_NONBLOCK | O_CREAT, kCreateMode);
    *created = fd >= 0;
    return fd;
}

// Writes go through poll, so the descriptor itself may block again.
void MakeBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// An advisory lock, held until the file is closed. A file system without locks is no reason
// to refuse the run; a lock another run holds is.
bool Lock(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

// Whether the descriptor takes bytes now (or has an error a write will report). False when a
// stop signal came meanwhile and nothing of the bytes has gone yet, or the rest of them would
// not be taken within a moment.
bool AwaitWritable(int fd, bool begun) {
#ifdef __EMSCRIPTEN__
    (void)fd, (void)begun;
    return true;  // Node.js's streams never keep a write waiting
#else
    // After a stop signal, how long a reader has to take the rest of a line already begun.
    constexpr auto kRestOfLineGrace = std::chrono::seconds(1);
    std::chrono::steady_clock::time_point giveUp{};
    for (;;) {
        pollfd wanted{fd, POLLOUT, 0};
        const int ready = poll(&wanted, 1, kStopLookMilliseconds);
        if (ready > 0 || (ready < 0 && errno != EINTR)) return true;
        if (!StopRequested()) continue;
        if (!begun) return false;
        const auto now = std::chrono::steady_clock::now();
        if (giveUp == std::chrono::steady_clock::time_point{}) giveUp = now + kRestOfLineGrace;
        if (now >= giveUp) return false;
    }
#endif
}

FileResult WriteAll(int fd, const char* data, size_t size, std::string* reason) {
    size_t done = 0;
    while (done < size) {
        if (!AwaitWritable(fd, done > 0)) return FileResult::Stopped;
        const ssize_t written = write(fd, data + done, size - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
        } else if (written == 0 || (errno != EINTR && errno != EAGAIN)) {
            *reason = std::strerror(written == 0 ? EIO : errno);
            return FileResult::Failed;
        }
    }
    return FileResult::Done;
}

bool IsRegularOrAbsent(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode);
}

bool WriteTemporary(const std::string& temporary, const uint8_t* data, size_t size, bool* taken,
                    std::string* reason) {
    const int fd = open(temporary.c_str(), kOutputFlags | O_CREAT | O_EXCL, kCreateMode);
    if (fd < 0) {
        *taken = errno == EEXIST;
        *reason = std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, reinterpret_cast<const char*>(data), size, reason) == FileResult::Done;
    if (ok && fsync(fd) != 0 && errno != EINVAL) {
        *reason = std::strerror(errno);
        ok = false;
    }
    if (close(fd) != 0 && ok) {
        *reason = std::strerror(errno);
        ok = false;
    }
    return ok;
}

bool RenameOver(const std::string& from, const std::string& to, std::string* reason) {
    if (rename(from.c_str(), to.c_str()) == 0) return true;
    *reason = std::strerror(errno);
    return false;
}

}  // namespace

FileResult OpenOutputFile(const std::string& path, OutputFile* file, std::string* reason) {
    bool created = false;
    int fd = -1;
    while ((fd = OpenWithoutWaiting(path, &created)) < 0) {
        if (errno == EINTR) continue;
        if (errno != ENXIO || !IsFifo(path)) {
            *reason = std::strerror(errno);
            return FileResult::Failed;
        }
        // A FIFO nobody reads yet: wait for its reader, looking for a stop signal meanwhile.
        if (StopRequested()) return FileResult::Stopped;
        poll(nullptr, 0, kStopLookMilliseconds);
    }
    MakeBlocking(fd);
    struct stat status {};
    const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (regular && !Lock(fd)) {
        close(fd);
        *reason = kLockHeld;
        return FileResult::Failed;
    }
    *file = OutputFile{};
    file->handle = fd;
    file->regular = regular;
    file->created = created;
    if (created) file->createdPath = CanonicalName(path);
    return FileResult::Done;
}

OutputFile StandardOutputFile() {
    OutputFile file;
    file.handle = STDOUT_FILENO;
    file.standardOutput = true;
    return file;
}

bool CutOutputFile(const OutputFile& file, std::string* reason) {
    if (!file.regular || file.created || ftruncate(DescriptorOf(file), 0) == 0) return true;
    *reason = std::strerror(errno);
    return false;
}

FileResult WriteOutputFile(const OutputFile& file, const char* data, size_t size,
                           std::string* reason) {
    return WriteAll(DescriptorOf(file), data, size, reason);
}

bool CloseOutputFile(OutputFile* file, std::string* reason) {
    if (!file->IsOpen() || file->standardOutput) return true;
    const bool closed = close(DescriptorOf(*file)) == 0;
    if (!closed) *reason = std::strerror(errno);
    file->handle = -1;
    return closed;
}

std::string OutputPlaceProblem(const std::string& path) {
    if (!IsAbsolutePath(path) && CurrentDir().empty()) return kNoCurrentFolder;
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
        if (access(path.c_str(), W_OK) != 0) return std::strerror(errno);
        return "";
    }
    if (errno != ENOENT) return std::strerror(errno);
    const std::string canonical = CanonicalName(path);
    if (canonical.empty()) return std::strerror(ENOENT);
    const std::string folder = FolderOf(canonical);
    const std::string problem = FolderProblem(folder);
    if (!problem.empty()) return problem;
    if (access(folder.c_str(), W_OK) != 0) return std::strerror(errno);
    return "";
}

bool CreateFileExclusively(const std::string& path, bool* exists, std::string* reason) {
    const int fd = open(path.c_str(), kOutputFlags | O_CREAT | O_EXCL, kCreateMode);
    *exists = fd < 0 && errno == EEXIST;
    if (fd < 0) {
        *reason = std::strerror(errno);
        return false;
    }
    close(fd);
    return true;
}

void RemoveFile(const std::string& path) { unlink(path.c_str()); }
#endif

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
#ifdef _WIN32
    const bool replaceable = IsDiskFileOrAbsent(target);
#else
    const bool replaceable = IsRegularOrAbsent(target);
#endif
    if (!replaceable) {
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
