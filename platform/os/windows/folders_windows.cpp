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

namespace {

// A folder the system knows by its id, as it names it; empty when it names none.
std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    wchar_t* folder = nullptr;
    std::wstring path;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &folder))) path = folder;
    CoTaskMemFree(folder);
    return path;
}

}  // namespace

// %APPDATA%\nuinui\settings.ini.
std::string SettingsFileOfTheUser() {
    const std::wstring roaming = KnownFolder(FOLDERID_RoamingAppData);
    return roaming.empty() ? "" : Utf8Path(roaming + L"\\nuinui\\settings.ini");
}

// %LOCALAPPDATA%\nuinui: what the game keeps of its own stays on this machine.
std::string StateFolderOfTheUser() {
    const std::wstring local = KnownFolder(FOLDERID_LocalAppData);
    return local.empty() ? "" : Utf8Path(local + L"\\nuinui");
}

std::vector<std::string> PicturesFolders() {
    const std::wstring pictures = KnownFolder(FOLDERID_Pictures);
    const std::string dir = pictures.empty() ? "" : Utf8Path(std::filesystem::path(pictures).generic_wstring());
    if (dir.empty() || !IsFolder(dir)) return {};
    return {dir};
}
