#pragma once
// What each operating system gives the platform's shared code: the functions below are defined
// once for every system, in its folder of platform/os/ (CMake chooses the folders: Linux takes
// posix/, desktop/ and linux/; Windows desktop/ and windows/; the web posix/ and web/). The
// system's parts of the public headers (files.h, output_file.h, pacer.h, signals.h, system.h,
// and a few of window.h and settings_store.h) are defined there too. A new system is a new
// folder that defines all of them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

struct SDL_Window;

// --- Files ---

// A path for the standard library's file system functions (on Windows by its UTF-16 name), and
// back as the game's UTF-8: with forward slashes, or with the system's own separators.
std::filesystem::path NativePath(const std::string& path);
std::string GamePath(const std::filesystem::path& path);
std::string SystemPathText(const std::filesystem::path& path);

// A data file opened for reading without waiting on it; its reads, as many bytes as come (0 at
// the end, negative on an error with errno set).
int OpenForReading(const std::string& path);
int64_t ReadSome(int fd, void* to, size_t count);

// --- The files a run writes (output_file.h) ---

// Why an output cannot be opened, in the same words on every system.
inline constexpr char kLockHeld[] = "another run is writing it";
inline constexpr char kNoCurrentFolder[] = "the current folder no longer exists";
// The folder a canonical name is in (shared by every system: output_file.cpp).
std::string FolderOf(const std::string& canonical);

// --- Files written whole (output_file.h's ReplaceFileWhole and WriteNewFileWhole) ---

// What a name stands for, looked at without following a link at its end.
enum class PlaceOfFile : uint8_t {
    Absent,   // nothing of that name
    Regular,  // a file on a disk
    Folder,
    Device,   // a device, a FIFO or a console, or a link to one: written directly
    Link,     // a symbolic link to a file, a folder or nothing: never written through
};
PlaceOfFile LookAtPlace(const std::string& path);
// Makes the new file exclusively (never through a link, never over a name that is there),
// writes it and flushes it to the disk; taken set when the name is another's. On a failure
// after it was made the file is removed again.
bool WriteTemporary(const std::string& temporary, const uint8_t* data, size_t size, bool* taken,
                    std::string* reason);
// Renames from over to in one step, replacing what was there, and flushes the folder.
bool RenameOver(const std::string& from, const std::string& to, std::string* reason);
// Gives from the name to, only when no file has it yet (taken set otherwise); from is gone
// after success.
bool RenameToNewName(const std::string& from, const std::string& to, bool* taken,
                     std::string* reason);

// --- The player's folders ---

// The player's settings file on the desktop ("" where there is no folder for it).
std::string SettingsFileOfTheUser();
// The folder of the game's own state on the desktop, where it keeps the games played ("" where
// there is none): $XDG_STATE_HOME/nuinui or ~/.local/state/nuinui, %LOCALAPPDATA%\nuinui.
std::string StateFolderOfTheUser();
// The player's pictures folders where F12 may save, in the order they are tried (on Linux
// XDG_PICTURES_DIR, then user-dirs.dirs, then ~/Pictures): only those that are there.
std::vector<std::string> PicturesFolders();
// The player's documents folder, where the records page saves a copy of a run, when it is there
// ("" otherwise): on Linux XDG_DOCUMENTS_DIR, then user-dirs.dirs, then ~/Documents; on Windows
// the Documents folder.
std::string DocumentsFolderOfTheUser();
// The page's local storage, where a browser keeps the settings; elsewhere there is none:
// reading it finds nothing, and writing it fails for kNoPlaceForSettings.
inline constexpr char kNoPlaceForSettings[] = "there is no place to keep settings";
enum class PageRead : uint8_t { Read, Missing, Failed };
PageRead ReadPageSettings(std::string* text, std::string* reason);
bool WritePageSettings(const std::string& text, std::string* reason);
bool KeepBrokenPageSettings(std::string* reason);

// --- The process ---

// A number of this process, mixed into the clock's seed.
uint64_t ProcessNumber();
// The moment in the local time zone.
std::tm LocalTime(std::time_t moment);
// Makes the C library's character handling UTF-8 where SDL's window titles pass through it.
void UseUtf8Characters();

// --- The window ---

// Under Node.js there is no page to draw on, and SDL's video would fail on touching it.
bool NoPageToDrawOn();
// Puts a fullscreen window over the whole of its display once more, where the system left it
// elsewhere; false where the system cannot be asked (its fullscreen is SDL's alone).
bool PutOverItsDisplay(SDL_Window* window);
