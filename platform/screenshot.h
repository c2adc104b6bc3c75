#pragma once
// Screenshots: RGB565 images saved as PNG files.

#include <cstdint>
#include <string>
#include <vector>

// Writes the image to path whole or not at all: into a new file beside it, checked to the last
// byte, then renamed into place (a device or a FIFO is written directly). False with the reason
// (not naming the file) in error when it cannot be written whole; path then holds what it held.
bool SavePng(const char* path, const uint16_t* pixels, int32_t width, int32_t height,
             std::string* error);
// The image as a PNG file's bytes, for a screenshot that goes to a stream (standard output)
// rather than to a file. False with the reason in error.
bool EncodeScreenshot(const uint16_t* pixels, int32_t width, int32_t height,
                      std::vector<uint8_t>* png, std::string* error);
// The folder the program was started in, where F12 saves when there is no pictures folder.
// Set at start-up, before the program moves anywhere.
void SetStartFolder(const std::string& folder);
// The folder F12 saves in: the first of the pictures folders and the start folder that is not
// the data folder; "" with why not when there is none.
std::string ScreenshotFolder(std::string* why);
// Saves the image under a new name in the user's pictures folder (XDG_PICTURES_DIR, then
// ~/Pictures), else in the start folder, never in the data folder (a folder that is it, by any
// name, is passed over for the next): the name is taken exclusively, so two programs saving at
// once never write over each other or over any file there. Sets path to where it went; false
// with why in error when there is no folder for it.
bool SaveNewScreenshot(const uint16_t* pixels, int32_t width, int32_t height, std::string* path,
                       std::string* error);

// Reads a PNG file into RGB565 pixels (for tests and tools that look at screenshots).
bool LoadPng(const char* path, std::vector<uint16_t>* pixels, int32_t* width, int32_t* height,
             std::string* error);
