#pragma once
// Screenshots: RGB565 images saved as PNG files.

#include <cstdint>
#include <string>
#include <vector>

// Writes the image to path, checked to the last byte; false with the reason (not naming the
// file) in error when it cannot be written whole.
bool SavePng(const char* path, const uint16_t* pixels, int32_t width, int32_t height,
             std::string* error);
// The folder the program was started in, where F12 saves when there is no pictures folder.
// Set at start-up, before the program moves anywhere.
void SetStartFolder(const std::string& folder);
// A new file name that does not exist yet in the user's pictures folder (XDG_PICTURES_DIR,
// then ~/Pictures), else in the start folder; "" when there is neither.
std::string NextScreenshotPath();

// Reads a PNG file into RGB565 pixels (for tests and tools that look at screenshots).
bool LoadPng(const char* path, std::vector<uint16_t>* pixels, int32_t* width, int32_t* height,
             std::string* error);
