// Screenshots: RGB565 images written as PNG files, whole, into the user's pictures folder.

#include "platform/screenshot.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/os/os.h"
#include "platform/output_file.h"
#include "platform/sdl/png_coder.h"

namespace {

constexpr int kMostScreenshotsASecond = 10000;

std::string startFolder;

// A folder and a name joined by one slash, whether or not the folder ends in one.
std::string Joined(const std::string& folder, const std::string& name) {
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

}  // namespace

// The first of the pictures folders and the folder the program was started in that is not the
// data folder (by any name: a link to it, a slash more): the data folder holds the game's own
// pictures and sounds and nothing else. "" with why not when there is none.
std::string ScreenshotFolder(std::string* why) {
    std::vector<std::string> places = PicturesFolders();
    places.push_back(startFolder);
    const std::string data = CanonicalName(DataFolder());
    bool onlyData = false;
    for (const std::string& place : places) {
        if (place.empty()) continue;
        if (CanonicalName(AbsolutePath(place)) != data) return place;
        onlyData = true;
    }
    *why = onlyData ? "the only folder for it is the data folder, which keeps the game's own files only"
                    : "no folder to save it in";
    return "";
}

namespace {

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
    const std::string dir = ScreenshotFolder(error);
    if (dir.empty()) return false;
    std::vector<uint8_t> png;
    if (!EncodePng(pixels, width, height, &png, error)) return false;
    // A name nobody has: two programs saving in the same second never write over each other.
    const std::string stem = Joined(dir, "nuinui-" + TimeStamp());
    for (int copy = 1; copy <= kMostScreenshotsASecond; ++copy) {
        *path = stem + (copy == 1 ? "" : "-" + std::to_string(copy)) + ".png";
        bool taken = false;
        if (WriteNewFileWhole(*path, png.data(), png.size(), &taken, error)) return true;
        if (!taken) return false;
    }
    *error = "too many screenshots in one second";
    return false;
}


bool LoadPng(const char* path, std::vector<uint16_t>* pixels, int32_t* width, int32_t* height,
             std::string* error) {
    return DecodePngFile(path, pixels, width, height, error);
}
