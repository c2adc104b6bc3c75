#pragma once
// The data folder: the one place the pictures and sounds are read from, set once at start-up.
// Loaders join it with a file's name; nothing changes the process's current folder.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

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

// Opens a file by its UTF-8 name, as std::fopen does (Windows' fopen would read the name in the
// ANSI code page, so there it goes through the UTF-16 name).
std::FILE* OpenFile(const std::string& path, const char* mode);
// Whether a path starts from a root, not from the current folder: "/..."; on Windows also
// "C:\...", "\\server\..." and "\..." (the current drive's root).
bool IsAbsolutePath(const std::string& path);

// What a name stands for, to tell whether two names are one file: an existing regular file by
// its volume and its number there (device and inode), a file not made yet by its canonical
// folder and name.
struct FileIdentity {
    bool exists = false;
    uint64_t volume = 0;
    uint64_t index = 0;
    std::string canonical;
};
// Nothing for a device or a pipe (writing them twice is harmless or the user's choice).
std::optional<FileIdentity> IdentifyFile(const std::string& path);
std::optional<FileIdentity> IdentifyStandardOutput();
bool SameFile(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b);

#ifdef _WIN32
// Windows names files in UTF-16; the game's strings are UTF-8.
std::wstring WidePath(const std::string& utf8);
std::string Utf8Path(const std::wstring& wide);
#endif
