// Screenshots: RGB565 images written as PNG files, whole, into the user's pictures folder.

#include "platform/screenshot.h"

#include <cstdio>
#include <ctime>

#include "platform/os/os.h"
#include "platform/output_file.h"
#include "platform/sdl/png_coder.h"

namespace {

constexpr int kMostScreenshotsASecond = 10000;

std::string startFolder;

// The pictures folder, else the folder the program was started in (never the data folder the
// program may have moved into); "" when there is neither.
std::string ScreenshotDir() {
    const std::string pictures = PicturesFolder();
    return pictures.empty() ? startFolder : pictures;
}

std::string TimeStamp() {
    const std::tm local = LocalTime(std::time(nullptr));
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

bool EncodeScreenshot(const uint16_t* pixels, int32_t width, int32_t height,
                      std::vector<uint8_t>* png, std::string* error) {
    return EncodePng(pixels, width, height, png, error);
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
    return DecodePngFile(path, pixels, width, height, error);
}
