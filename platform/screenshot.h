#pragma once
// Screenshots: RGB565 images saved as PNG files.

#include <cstdint>
#include <string>
#include <vector>

// Writes the image to path; false (with the reason in error) when it cannot be written.
bool SavePng(const char* path, const uint16_t* pixels, int32_t width, int32_t height,
             std::string* error);
// A new file name in the user's pictures folder (XDG), or the current folder when there is
// none, that does not exist yet.
std::string NextScreenshotPath();

// Reads a PNG file into RGB565 pixels (for tests and tools that look at screenshots).
bool LoadPng(const char* path, std::vector<uint16_t>* pixels, int32_t* width, int32_t* height,
             std::string* error);
