// The player's folders on Windows, as the system knows them: the settings in %APPDATA%, the
// game's state in %LOCALAPPDATA%, the pictures in the Pictures folder.

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/os/os.h"
#include "platform/os/windows/wide_path.h"

// %APPDATA%\nuinui\settings.ini.
std::string SettingsFileOfTheUser() {
    wchar_t* roaming = nullptr;
    std::string path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming))) {
        path = Utf8Path(std::wstring(roaming) + L"\\nuinui\\settings.ini");
    }
    CoTaskMemFree(roaming);
    return path;
}

// %LOCALAPPDATA%\nuinui: what the game keeps of its own stays on this machine.
std::string StateFolderOfTheUser() {
    wchar_t* local = nullptr;
    std::string path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local))) {
        path = Utf8Path(std::wstring(local) + L"\\nuinui");
    }
    CoTaskMemFree(local);
    return path;
}

std::vector<std::string> PicturesFolders() {
    wchar_t* pictures = nullptr;
    std::string dir;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &pictures))) {
        dir = Utf8Path(std::filesystem::path(pictures).generic_wstring());
    }
    CoTaskMemFree(pictures);
    if (dir.empty() || !IsFolder(dir)) return {};
    return {dir};
}
