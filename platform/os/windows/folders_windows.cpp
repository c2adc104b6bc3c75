// The player's folders on Windows, as the system knows them: the settings in %APPDATA%, the
// game's state in %LOCALAPPDATA%, the pictures in the Pictures folder, the documents in the
// Documents folder.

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

// The folder the system knows by its id in the game's form of a path; "" unless it is there.
std::string KnownFolderThere(REFKNOWNFOLDERID id) {
    const std::wstring known = KnownFolder(id);
    const std::string dir = known.empty() ? "" : Utf8Path(std::filesystem::path(known).generic_wstring());
    return !dir.empty() && IsFolder(dir) ? dir : "";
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
    const std::string dir = KnownFolderThere(FOLDERID_Pictures);
    if (dir.empty()) return {};
    return {dir};
}

std::string DocumentsFolderOfTheUser() { return KnownFolderThere(FOLDERID_Documents); }
