// The player's settings on disk, or in the page's local storage: the default place, and reading
// and writing the text whole.

#include "platform/settings_store.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#include <knownfolders.h>
#include <shlobj.h>
#else
#include <unistd.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

constexpr char kBrokenSuffix[] = ".bad";
constexpr char kNewSuffix[] = ".new";
constexpr int kMostLinksFollowed = 16;

#ifdef __EMSCRIPTEN__
constexpr char kPageKey[] = "nuinui-settings";
constexpr char kPageBrokenKey[] = "nuinui-settings.bad";

bool OnAPage() { return EM_ASM_INT({ return typeof document === "undefined" ? 0 : 1; }) != 0; }

// The stored text's length in UTF-8 bytes; -1 when nothing is stored, -2 when the storage
// cannot be reached (turned off, or a private window that refuses it).
EM_JS(int, PageTextLength, (const char* key), {
    try {
        const text = localStorage.getItem(UTF8ToString(key));
        return text === null ? -1 : lengthBytesUTF8(text);
    } catch (e) {
        return -2;
    }
});

EM_JS(void, CopyPageText, (const char* key, char* out, int size), {
    try {
        stringToUTF8(localStorage.getItem(UTF8ToString(key)) || "", out, size);
    } catch (e) {
        stringToUTF8("", out, size);
    }
});

// 1 when stored; 0 when the storage refused (full, or turned off).
EM_JS(int, StorePageText, (const char* key, const char* text), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, MovePageText, (const char* from, const char* to), {
    try {
        const text = localStorage.getItem(UTF8ToString(from));
        if (text !== null) localStorage.setItem(UTF8ToString(to), text);
        localStorage.removeItem(UTF8ToString(from));
        return 1;
    } catch (e) {
        return 0;
    }
});

SettingsRead ReadPage(std::string* text, std::string* reason) {
    const int length = PageTextLength(kPageKey);
    if (length == -1) return SettingsRead::Missing;
    if (length < 0) {
        *reason = "the page's local storage cannot be reached";
        return SettingsRead::Failed;
    }
    if (static_cast<size_t>(length) > kLargestSettingsText) {
        *reason = "larger than " + std::to_string(kLargestSettingsText / 1024) + " KiB";
        return SettingsRead::Failed;
    }
    std::vector<char> bytes(static_cast<size_t>(length) + 1, '\0');
    CopyPageText(kPageKey, bytes.data(), length + 1);
    text->assign(bytes.data(), static_cast<size_t>(length));
    return SettingsRead::Read;
}
#endif

#ifdef _WIN32
fs::path NativePath(const std::string& path) { return fs::path(WidePath(path)); }
std::string Utf8Of(const fs::path& path) { return Utf8Path(path.wstring()); }
#else
fs::path NativePath(const std::string& path) { return fs::path(path); }
std::string Utf8Of(const fs::path& path) { return path.string(); }
#endif

// Where a chain of symbolic links ends, so that a settings file kept in a folder of the
// player's own (a link from the settings folder) is written there and the link stays.
std::string FollowLinks(const std::string& path) {
    fs::path at = NativePath(path);
    std::error_code error;
    for (int n = 0; n < kMostLinksFollowed && fs::is_symlink(at, error); ++n) {
        const fs::path target = fs::read_symlink(at, error);
        if (error) break;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return Utf8Of(at);
}

std::string SystemReason() { return std::strerror(errno); }

// Replaces the file with another of the same folder in one step.
bool ReplaceFile(const std::string& from, const std::string& to, std::string* reason) {
#ifdef _WIN32
    if (MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    *reason = std::error_code(static_cast<int>(GetLastError()), std::system_category()).message();
    return false;
#else
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    *reason = SystemReason();
    return false;
#endif
}

bool FlushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

bool WriteNewFile(const std::string& path, const std::string& text, std::string* reason) {
    std::FILE* file = OpenFile(path, "wb");
    if (file == nullptr) {
        *reason = SystemReason();
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && FlushToDisk(file);
    if (!written) *reason = SystemReason();
    const bool closed = std::fclose(file) == 0;
    if (written && !closed) *reason = SystemReason();
    return written && closed;
}

bool WriteFileWhole(const std::string& path, const std::string& text, std::string* reason) {
    const std::string target = FollowLinks(path);
    std::error_code error;
    fs::create_directories(NativePath(target).parent_path(), error);
    if (error) {
        *reason = "cannot make its folder: " + error.message();
        return false;
    }
    const std::string fresh = target + kNewSuffix;
    if (WriteNewFile(fresh, text, reason) && ReplaceFile(fresh, target, reason)) return true;
    fs::remove(NativePath(fresh), error);
    return false;
}

SettingsRead ReadFile(const std::string& path, std::string* text, std::string* reason) {
    const std::string unreadable = UnreadableFileReason(path);
    if (unreadable == "file not found") return SettingsRead::Missing;
    if (unreadable == "not a file") return SettingsRead::NotAFile;
    if (!unreadable.empty()) {
        *reason = unreadable;
        return SettingsRead::Failed;
    }
    std::FILE* file = OpenFile(path, "rb");
    if (file == nullptr) {
        *reason = SystemReason();
        return SettingsRead::Failed;
    }
    char block[4096];
    size_t got = 0;
    while (text->size() <= kLargestSettingsText && (got = std::fread(block, 1, sizeof block, file)) > 0) {
        text->append(block, got);
    }
    const bool failed = std::ferror(file) != 0;
    if (failed) *reason = SystemReason();
    std::fclose(file);
    if (failed) return SettingsRead::Failed;
    if (text->size() > kLargestSettingsText) {
        *reason = "larger than " + std::to_string(kLargestSettingsText / 1024) + " KiB";
        return SettingsRead::Failed;
    }
    return SettingsRead::Read;
}

#ifdef _WIN32
std::string SettingsFileOfTheUser() {
    wchar_t* roaming = nullptr;
    std::string path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming))) {
        path = Utf8Path(std::wstring(roaming) + L"\\nuinui\\settings.ini");
    }
    CoTaskMemFree(roaming);
    return path;
}
#else
// Only absolute folders count: a relative one would mean wherever the program happens to be.
std::string AbsoluteEnvironmentFolder(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : "";
}

std::string SettingsFileOfTheUser() {
    std::string config = AbsoluteEnvironmentFolder("XDG_CONFIG_HOME");
    if (config.empty()) {
        const std::string home = AbsoluteEnvironmentFolder("HOME");
        if (home.empty()) return "";
        config = home + "/.config";
    }
    return config + "/nuinui/settings.ini";
}
#endif

}  // namespace

SettingsPlace DefaultSettingsPlace() {
#ifdef __EMSCRIPTEN__
    return OnAPage() ? SettingsPlace{SettingsPlace::Kind::PageStorage, ""} : SettingsPlace{};
#else
    const std::string path = SettingsFileOfTheUser();
    return path.empty() ? SettingsPlace{} : SettingsPlace{SettingsPlace::Kind::File, path};
#endif
}

SettingsRead ReadSettingsText(const SettingsPlace& place, std::string* text, std::string* reason) {
    text->clear();
    switch (place.kind) {
        case SettingsPlace::Kind::File: return ReadFile(place.path, text, reason);
#ifdef __EMSCRIPTEN__
        case SettingsPlace::Kind::PageStorage: return ReadPage(text, reason);
#endif
        default: return SettingsRead::Missing;
    }
}

bool WriteSettingsText(const SettingsPlace& place, const std::string& text, std::string* reason) {
    switch (place.kind) {
        case SettingsPlace::Kind::File: return WriteFileWhole(place.path, text, reason);
#ifdef __EMSCRIPTEN__
        case SettingsPlace::Kind::PageStorage:
            if (StorePageText(kPageKey, text.c_str())) return true;
            *reason = "the page's local storage refused it";
            return false;
#endif
        default: *reason = "there is no place to keep settings"; return false;
    }
}

bool KeepBrokenSettings(const SettingsPlace& place, std::string* reason) {
    switch (place.kind) {
        case SettingsPlace::Kind::File: {
            const std::string target = FollowLinks(place.path);
            return ReplaceFile(target, target + kBrokenSuffix, reason);
        }
#ifdef __EMSCRIPTEN__
        case SettingsPlace::Kind::PageStorage:
            if (MovePageText(kPageKey, kPageBrokenKey)) return true;
            *reason = "the page's local storage refused it";
            return false;
#endif
        default: *reason = "there is no place to keep settings"; return false;
    }
}

std::string SettingsFolder(const SettingsPlace& place) {
    if (place.kind != SettingsPlace::Kind::File) return "";
    return Utf8Of(NativePath(FollowLinks(place.path)).parent_path());
}
