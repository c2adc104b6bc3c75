// The player's folders on a POSIX desktop, as the XDG rules name them: the settings under
// $XDG_CONFIG_HOME (else ~/.config), the game's state under $XDG_STATE_HOME (else
// ~/.local/state), the pictures in XDG_PICTURES_DIR (else ~/Pictures), the documents in
// XDG_DOCUMENTS_DIR (else ~/Documents).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <system_error>

#include "platform/os/os.h"

namespace {

constexpr char kPicturesKey[] = "XDG_PICTURES_DIR";
constexpr char kDocumentsKey[] = "XDG_DOCUMENTS_DIR";
constexpr char kHomePrefix[] = "$HOME";

// Only absolute folders count: a relative one would mean wherever the program happens to be.
std::string AbsoluteEnvironmentFolder(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : "";
}

// Only an absolute folder: a relative one would mean wherever the program happens to be.
bool IsDirectory(const std::string& path) {
    std::error_code error;
    return !path.empty() && path[0] == '/' && std::filesystem::is_directory(path, error);
}

std::string HomeDir() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

std::string ConfigDir() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) return config;
    return HomeDir().empty() ? "" : HomeDir() + "/.config";
}

// The value of KEY="..." in user-dirs.dirs, with $HOME expanded; "" when absent.
std::string FolderFromUserDirs(const char* key) {
    if (ConfigDir().empty()) return "";
    std::ifstream file(ConfigDir() + "/user-dirs.dirs");
    std::string line;
    const std::string prefix = std::string(key) + "=";
    while (std::getline(file, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::string value = line.substr(prefix.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.rfind(kHomePrefix, 0) == 0) {
            if (HomeDir().empty()) return "";
            value = HomeDir() + value.substr(sizeof kHomePrefix - 1);
        }
        return value;
    }
    return "";
}

}  // namespace

// The folder an XDG variable names when it is absolute, as the XDG rules ask; else the folder
// under the home; "" with neither.
std::string XdgFolder(const char* variable, const char* underHome) {
    const std::string named = AbsoluteEnvironmentFolder(variable);
    if (!named.empty()) return named;
    const std::string home = AbsoluteEnvironmentFolder("HOME");
    return home.empty() ? "" : home + underHome;
}

// $XDG_CONFIG_HOME/nuinui/settings.ini (else ~/.config).
std::string SettingsFileOfTheUser() {
    const std::string config = XdgFolder("XDG_CONFIG_HOME", "/.config");
    return config.empty() ? "" : config + "/nuinui/settings.ini";
}

// $XDG_STATE_HOME/nuinui (else ~/.local/state).
std::string StateFolderOfTheUser() {
    const std::string state = XdgFolder("XDG_STATE_HOME", "/.local/state");
    return state.empty() ? "" : state + "/nuinui";
}

std::vector<std::string> PicturesFolders() {
    std::vector<std::string> folders;
    const char* fromEnvironment = std::getenv(kPicturesKey);
    if (fromEnvironment && IsDirectory(fromEnvironment)) folders.push_back(fromEnvironment);
    const std::string fromUserDirs = FolderFromUserDirs(kPicturesKey);
    if (IsDirectory(fromUserDirs)) folders.push_back(fromUserDirs);
    const std::string pictures = HomeDir() + "/Pictures";
    if (!HomeDir().empty() && IsDirectory(pictures)) folders.push_back(pictures);
    return folders;
}

// The first that is a folder: XDG_DOCUMENTS_DIR (only when absolute), its line in user-dirs.dirs,
// ~/Documents.
std::string DocumentsFolderOfTheUser() {
    const char* fromEnvironment = std::getenv(kDocumentsKey);
    if (fromEnvironment && IsDirectory(fromEnvironment)) return fromEnvironment;
    const std::string fromUserDirs = FolderFromUserDirs(kDocumentsKey);
    if (IsDirectory(fromUserDirs)) return fromUserDirs;
    const std::string documents = HomeDir() + "/Documents";
    return !HomeDir().empty() && IsDirectory(documents) ? documents : "";
}
