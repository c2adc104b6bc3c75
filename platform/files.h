#pragma once
// The data folder: the one place the pictures and sounds are read from, set once at start-up.
// Loaders join it with a file's name; nothing changes the process's current folder.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The path made absolute against the current folder, with "." and ".." taken out.
std::string AbsolutePath(const std::string& path);

// Sets the folder (made absolute). Until it is set, the data folder
// is the current folder.
void SetDataFolder(const std::string& folder);
const std::string& DataFolder();
// The path of a file of the data folder, such as DataPath("icon.bmp").
std::string DataPath(const std::string& name);

// "" when the path names a regular file this process may read; otherwise why not: "file not
// found", "not a file" (a folder, a FIFO, a device) or the system's reason.
std::string UnreadableFileReason(const std::string& path);
bool IsFolder(const std::string& path);
// "" when the folder exists and its files can be looked up; otherwise why not ("permission
// denied" for a folder without search permission).
std::string FolderProblem(const std::string& path);

// How a read or write that may wait ended: Stopped when a stop signal came while it waited.
enum class FileResult { Done, Failed, Stopped };

// Reads a whole file of at most maxBytes (an input script), waiting for a FIFO's writer as any
// reader would; a stop signal ends the wait.
FileResult ReadWholeFile(const std::string& path, size_t maxBytes, std::string* text,
                         std::string* reason);

// A data file (a picture, a sound) opened for reading without ever waiting: a FIFO, a device or
// a folder is refused ("not a file"), never waited on. Returns the descriptor and sets the
// file's size, or returns -1 with why not.
int OpenDataFile(const std::string& path, int64_t* size, std::string* reason);
// Reads exactly count bytes; false on an error or a file shorter than that.
bool ReadDataBytes(int fd, uint8_t* to, size_t count);
void CloseDataFile(int fd);
// The whole of a data file no larger than maxBytes, opened as OpenDataFile opens it; a larger
// one is refused unread ("too large (N bytes; a WHAT holds at most M)").
bool ReadCappedDataFile(const std::string& path, int64_t maxBytes, const char* what,
                        std::vector<uint8_t>* bytes, std::string* reason);

// A path as the system writes it, for a message: on Windows with backslashes only
// ("C:\Games\nuinui\assets"), however it was typed or joined; elsewhere as it is. Every path a
// message names is shown in this form, so that the paths the game made and those the player
// gave read alike.
std::string SystemFormOfPath(const std::string& path);

// Opens a file by its UTF-8 name, as std::fopen does (Windows' fopen would read the name in the
// ANSI code page, so there it goes through the UTF-16 name).
std::FILE* OpenFile(const std::string& path, const char* mode);
// Whether a path starts from a root, not from the current folder: "/..."; on Windows also
// "C:\...", "\\server\..." and "\..." (the current drive's root).
bool IsAbsolutePath(const std::string& path);

// One name for the file a path names: absolute, symbolic links followed (a dangling one to the
// file it would make), "." and ".." taken out; "" when there is none (a relative path whose
// current folder no longer exists, a loop of links).
std::string CanonicalName(const std::string& path);

// What a name stands for, to tell whether two names are one file: an existing file (a pipe and
// a terminal too) by its volume and its number there (device and inode), a file not made yet by
// its canonical name. The null device is a sink that any number of outputs may share.
struct FileIdentity {
    bool exists = false;
    bool sink = false;
    uint64_t volume = 0;
    uint64_t index = 0;
    std::string canonical;
};
// Nothing when the name stands for nothing that can be told apart (on Windows: a console, a
// pipe, a device).
std::optional<FileIdentity> IdentifyFile(const std::string& path);
std::optional<FileIdentity> IdentifyStandardOutput();
bool SameFile(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b);
