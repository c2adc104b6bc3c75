#pragma once
// The data folder: the one place the pictures and sounds are read from, set once at start-up.
// Loaders join it with a file's name; nothing changes the process's current folder.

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
