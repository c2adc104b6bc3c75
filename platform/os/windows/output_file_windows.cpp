// The files a run writes on Windows: handles opened with a share mode that keeps a second run
// out, written with WriteFile; the system's errors worded as the C library words them.

#include "platform/output_file.h"

#include <windows.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "platform/files.h"
#include "platform/os/os.h"
#include "platform/os/windows/system_error.h"
#include "platform/os/windows/wide_path.h"

namespace {

// Keeps a run's output as a raw Windows handle stored in OutputFile as an integer, and converts it
// back for each system call. An output is opened with its old contents intact, cut later by a
// separate call, then written and closed. Whole-file replacement takes another path: a new
// temporary file is written, flushed and closed, then renamed over the target. Both paths share
// the same creation and write helpers, and the system's last error is turned into text right after
// the call that failed.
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
        default: return SystemErrorText(error);
    }
}

// Leaving out FILE_SHARE_WRITE is the lock itself: a second open for writing fails while this
// handle lives, and closing the handle releases it. FILE_SHARE_DELETE still lets the file be
// renamed or removed meanwhile.
HANDLE CreateForWriting(const std::string& path, DWORD disposition) {
    // Others may read the file while it is written, never write it.
    return CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool WriteAll(HANDLE handle, const char* data, size_t size, std::string* reason) {
    while (size > 0) {
        // WriteFile counts in 32 bits, so larger data goes in pieces of at most 1 GiB: 2.5 GiB
        // takes at least three calls.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        DWORD written = 0;
        // A write that succeeds with no bytes is treated as a failure, or the loop would never
        // end.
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
    // Trying CREATE_NEW first tells without a race whether this run made the file. Only when the
    // name is taken is the existing file opened, and OPEN_EXISTING leaves its contents alone.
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
    // Set only for a file this run made, so DiscardOutputFile cannot remove one that was there
    // before.
    if (created) file->createdPath = path;
    return FileResult::Done;
}

// regular and created stay false, so CutOutputFile leaves it alone and DiscardOutputFile removes
// nothing.
OutputFile StandardOutputFile() {
    OutputFile file;
    file.handle = _get_osfhandle(_fileno(stdout));
    file.standardOutput = true;
    return file;
}

bool CutOutputFile(const OutputFile& file, std::string* reason) {
    // A file this run created is already empty and needs no cut.
    if (!file.regular || file.created) return true;
    LARGE_INTEGER start{};
    // SetEndOfFile cuts at the current position, so the pointer must first go to the start; the
    // writes that follow then begin there too.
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
    // Closing twice is harmless, and standard output keeps its handle because the process still
    // uses it.
    if (!file->IsOpen() || file->standardOutput) return true;
    const bool closed = CloseHandle(HandleOf(*file)) != 0;
    if (!closed) *reason = ReasonOf(GetLastError());
    // Cleared even when closing failed, so the handle is not used again. createdPath is kept, as
    // DiscardOutputFile needs it after this call.
    file->handle = -1;
    return closed;
}

// Only looks and creates nothing. An existing name is judged by itself, where mode 2 asks for
// write permission; an absent one is judged by its folder.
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

void RemoveFile(const std::string& path) { _wunlink(WidePath(path).c_str()); }

PlaceOfFile LookAtPlace(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return PlaceOfFile::Absent;
    } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return PlaceOfFile::Link;  // a symbolic link or a junction: never written through
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return PlaceOfFile::Folder;
    }
    // A console or a device ("CON", "NUL") has no attributes of a file on a disk.
    const HANDLE handle = CreateFileW(WidePath(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return PlaceOfFile::Absent;
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    CloseHandle(handle);
    return disk ? PlaceOfFile::Regular : PlaceOfFile::Device;
}

// A new file made beside the target (CREATE_NEW takes no name that is there, a link's neither),
// written and flushed to the disk; removed again when that fails.
bool WriteTemporary(const std::string& temporary, const uint8_t* data, size_t size, bool* taken,
                    std::string* reason) {
    const HANDLE handle = CreateForWriting(temporary, CREATE_NEW);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        *taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        *reason = ReasonOf(error);
        return false;
    }
    bool ok = WriteAll(handle, reinterpret_cast<const char*>(data), size, reason);
    if (ok && !FlushFileBuffers(handle)) {
        *reason = ReasonOf(GetLastError());
        ok = false;
    }
    CloseHandle(handle);
    if (!ok) _wunlink(WidePath(temporary).c_str());
    return ok;
}

// On failure the file at from stays where it is, and the caller removes it.
bool RenameOver(const std::string& from, const std::string& to, std::string* reason) {
    if (MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    *reason = ReasonOf(GetLastError());
    return false;
}

// Without MOVEFILE_REPLACE_EXISTING the move takes no name that is there.
bool RenameToNewName(const std::string& from, const std::string& to, bool* taken,
                     std::string* reason) {
    if (MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = GetLastError();
    *taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    *reason = *taken ? std::strerror(EEXIST) : ReasonOf(error);
    return false;
}
