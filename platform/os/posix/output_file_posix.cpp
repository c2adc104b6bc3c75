// The files a run writes on a POSIX system: descriptors opened without waiting, locked with
// flock, written through a wait that looks for stop signals.

#include "platform/output_file.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/os/os.h"
#include "platform/os/posix/posix.h"
#include "platform/signals.h"
#include "platform/system.h"

namespace {

constexpr mode_t kCreateMode = 0666;  // less the user's umask
constexpr int kOutputFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;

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

}  // namespace

PlaceOfFile LookAtPlace(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return PlaceOfFile::Absent;
    if (S_ISREG(status.st_mode)) return PlaceOfFile::Regular;
    if (S_ISDIR(status.st_mode)) return PlaceOfFile::Folder;
    if (!S_ISLNK(status.st_mode)) return PlaceOfFile::Device;
    // A link to a device (/dev/stdout, /dev/fd/1) is written directly, as the device would be.
    if (stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
        return PlaceOfFile::Link;
    }
    return PlaceOfFile::Device;
}

bool WriteTemporary(const std::string& temporary, const uint8_t* data, size_t size, bool* taken,
                    std::string* reason) {
    const int fd = open(temporary.c_str(), kOutputFlags | O_CREAT | O_EXCL | O_NOFOLLOW, kCreateMode);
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
    if (!ok) unlink(temporary.c_str());
    return ok;
}

namespace {

// The rename itself reaches the disk only with its folder: flushed too, where the system can.
void FlushFolderOf(const std::string& path) {
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool RenameOver(const std::string& from, const std::string& to, std::string* reason) {
    if (rename(from.c_str(), to.c_str()) != 0) {
        *reason = std::strerror(errno);
        return false;
    }
    FlushFolderOf(to);
    return true;
}

bool RenameToNewName(const std::string& from, const std::string& to, bool* taken,
                     std::string* reason) {
    // A second name for the file, made only when nobody has it; then the first goes.
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        FlushFolderOf(to);
        return true;
    }
    if (errno == EEXIST) {
        *taken = true;
        *reason = std::strerror(errno);
        return false;
    }
    // A file system without hard links (FAT): the name is held by an empty file of our own,
    // which the new one then replaces.
    const int fd = open(to.c_str(), kOutputFlags | O_CREAT | O_EXCL | O_NOFOLLOW, kCreateMode);
    if (fd < 0) {
        *taken = errno == EEXIST;
        *reason = std::strerror(errno);
        return false;
    }
    close(fd);
    if (RenameOver(from, to, reason)) return true;
    unlink(to.c_str());
    return false;
}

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

void RemoveFile(const std::string& path) { unlink(path.c_str()); }
