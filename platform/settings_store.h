#pragma once
// Where the player's settings are kept, and reading and writing them whole: a file on the
// desktop, the page's local storage in a browser.

#include <cstdint>
#include <string>

struct SettingsPlace {
    enum class Kind : uint8_t { None, File, PageStorage };
    Kind kind = Kind::None;
    std::string path;  // the file's, for Kind::File
};

// Settings files are small; anything larger is no settings file.
constexpr size_t kLargestSettingsText = 64 * 1024;

// $XDG_CONFIG_HOME/nuinui/settings.ini (an absolute XDG_CONFIG_HOME, as the XDG rules ask; else
// ~/.config) on Linux, %APPDATA%\nuinui\settings.ini on Windows, the page's local storage in a
// browser; none where there is no such folder, and under Node.js.
SettingsPlace DefaultSettingsPlace();

enum class SettingsRead : uint8_t {
    Read,      // the text is there
    Missing,   // nothing kept yet
    Failed,    // a file that could not be read, or is too large (why in the reason; no text)
    NotAFile,  // a folder, a FIFO or a device under the file's name, never read nor replaced
    Link,      // a symbolic link: what it points at is never read nor replaced
};
SettingsRead ReadSettingsText(const SettingsPlace& place, std::string* text, std::string* reason);

// Writes the text whole, through the one writer of output_file.h: into a new file beside the
// old one, flushed to the disk and renamed over it, so that a crash, a full disk or a second
// game saving at the same moment never leaves half a file; the folder is made first. A file
// that is a symbolic link is never written through. False with the reason.
bool WriteSettingsText(const SettingsPlace& place, const std::string& text, std::string* reason);

// How many copies of broken settings files are kept: ".bad", ".bad.1" ... ".bad.4".
constexpr int kMostBrokenCopies = 5;
// Keeps a copy of a broken settings text under the file's name with ".bad" added (".bad.1" and
// on when that is there: an earlier copy is never written over), whole, before the file is
// mended; the file itself is left as it is. keptAs names the copy (the page keeps one, under
// its own key, and says "" there). False with the reason.
bool KeepBrokenSettings(const SettingsPlace& place, const std::string& text, std::string* keptAs,
                        std::string* reason);
// Takes the copy away again, when the mend it was made for could not be written.
void ForgetBrokenCopy(const SettingsPlace& place, const std::string& keptAs);

// The folder of the settings file, where a gamecontrollerdb.txt may be; "" for none.
std::string SettingsFolder(const SettingsPlace& place);
