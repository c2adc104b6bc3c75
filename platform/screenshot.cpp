// Screenshots: RGB565 images written as PNG files into the user's pictures folder.

#include "platform/screenshot.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#endif

#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/system.h"

namespace {

#ifndef _WIN32
constexpr char kPicturesKey[] = "XDG_PICTURES_DIR";
constexpr char kHomePrefix[] = "$HOME";
#endif
[[maybe_unused]] constexpr size_t kPngHeadroom = 64 * 1024;
constexpr int kMostScreenshotsASecond = 10000;

std::string startFolder;

#ifdef _WIN32
// The user's Pictures folder, else the folder the program was started in.
std::string ScreenshotDir() {
    wchar_t* pictures = nullptr;
    std::string dir;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &pictures))) {
        dir = Utf8Path(std::filesystem::path(pictures).generic_wstring());
    }
    CoTaskMemFree(pictures);
    return !dir.empty() && IsFolder(dir) ? dir : startFolder;
}
#else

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

// The value of XDG_PICTURES_DIR="..." in user-dirs.dirs, with $HOME expanded; "" when absent.
std::string PicturesDirFromUserDirs() {
    if (ConfigDir().empty()) return "";
    std::ifstream file(ConfigDir() + "/user-dirs.dirs");
    std::string line;
    const std::string prefix = std::string(kPicturesKey) + "=";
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

// The pictures folder, else the folder the program was started in (never the data folder the
// program may have moved into); "" when there is neither.
std::string ScreenshotDir() {
    const char* fromEnvironment = std::getenv(kPicturesKey);
    if (fromEnvironment && IsDirectory(fromEnvironment)) return fromEnvironment;
    const std::string fromUserDirs = PicturesDirFromUserDirs();
    if (IsDirectory(fromUserDirs)) return fromUserDirs;
    const std::string pictures = HomeDir() + "/Pictures";
    if (!HomeDir().empty() && IsDirectory(pictures)) return pictures;
    return startFolder;
}
#endif

// The PNG file's bytes, made in memory so that writing them can be checked to the last byte
// (SDL_image does not report a failed write or close).
bool EncodePng(const uint16_t* pixels, int32_t width, int32_t height, std::vector<uint8_t>* png,
               std::string* error) {
#ifdef __EMSCRIPTEN__
    // The web build has no PNG coder; the browser takes its own screenshots.
    (void)pixels, (void)width, (void)height, (void)png;
    *error = "no screenshots in this build";
    return false;
#else
    constexpr int kBitsPerPixel = 16;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint16_t*>(pixels), width, height, kBitsPerPixel,
        width * static_cast<int>(sizeof(uint16_t)), SDL_PIXELFORMAT_RGB565);
    if (surface == nullptr) {
        *error = SDL_GetError();
        return false;
    }
    // Room for the worst case: every pixel stored as four bytes, uncompressed, plus headers.
    png->resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4 + kPngHeadroom);
    SDL_RWops* memory = SDL_RWFromMem(png->data(), static_cast<int>(png->size()));
    SDL_ClearError();
    const bool encoded = memory && IMG_SavePNG_RW(surface, memory, 0) == 0;
    if (encoded) png->resize(static_cast<size_t>(SDL_RWtell(memory)));
    else *error = std::string("cannot make the PNG picture: ") + IMG_GetError();
    if (memory) SDL_RWclose(memory);
    SDL_FreeSurface(surface);
    return encoded;
#endif
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

bool SavePng(const char* path, const uint16_t* pixels, int32_t width, int32_t height,
             std::string* error) {
    std::string ignored;
    if (error == nullptr) error = &ignored;
    std::vector<uint8_t> png;
    if (!EncodePng(pixels, width, height, &png, error)) return false;
    return ReplaceFileWhole(path, png.data(), png.size(), error);
}

void SetStartFolder(const std::string& folder) { startFolder = folder; }

bool SaveNewScreenshot(const uint16_t* pixels, int32_t width, int32_t height, std::string* path,
                       std::string* error) {
    const std::string dir = ScreenshotDir();
    if (dir.empty()) {
        *error = "no folder to save it in";
        return false;
    }
    std::vector<uint8_t> png;
    if (!EncodePng(pixels, width, height, &png, error)) return false;
    // The name is held by an empty file of our own, which the picture then replaces whole.
    const std::string stem = dir + "/nuinui-" + TimeStamp();
    for (int copy = 1; copy <= kMostScreenshotsASecond; ++copy) {
        *path = stem + (copy == 1 ? "" : "-" + std::to_string(copy)) + ".png";
        bool exists = false;
        if (!CreateFileExclusively(*path, &exists, error)) {
            if (exists) continue;
            return false;
        }
        if (ReplaceFileWhole(*path, png.data(), png.size(), error)) return true;
        RemoveFile(*path);
        return false;
    }
    *error = "too many screenshots in one second";
    return false;
}

bool LoadPng(const char* path, std::vector<uint16_t>* pixels, int32_t* width, int32_t* height,
             std::string* error) {
#ifdef __EMSCRIPTEN__
    (void)pixels, (void)width, (void)height;
    *error = std::string("cannot read \"") + path + "\": no PNG coder in this build";
    return false;
#else
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) {
        *error = std::string("cannot read \"") + path + "\": " + IMG_GetError();
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB565, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        *error = std::string("cannot convert \"") + path + "\": " + SDL_GetError();
        return false;
    }
    *width = converted->w;
    *height = converted->h;
    pixels->assign(static_cast<size_t>(converted->w) * converted->h, 0);
    for (int32_t y = 0; y < converted->h; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(converted->pixels) + y * converted->pitch;
        std::memcpy(pixels->data() + static_cast<size_t>(y) * converted->w, row,
                    static_cast<size_t>(converted->w) * sizeof(uint16_t));
    }
    SDL_FreeSurface(converted);
    return true;
#endif
}
