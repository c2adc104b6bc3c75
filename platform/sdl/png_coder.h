#pragma once
// The PNG coder behind screenshot.h: SDL_image's, or none where the build has no SDL_image (the
// web, platform/os/web/png_web.cpp).

#include <cstdint>
#include <string>
#include <vector>

// The PNG file's bytes, made in memory so that writing them can be checked to the last byte
// (SDL_image does not report a failed write or close). False with the reason in error.
bool EncodePng(const uint16_t* pixels, int32_t width, int32_t height, std::vector<uint8_t>* png,
               std::string* error);
// Reads a PNG file into RGB565 pixels (screenshot.h's LoadPng).
bool DecodePngFile(const char* path, std::vector<uint16_t>* pixels, int32_t* width,
                   int32_t* height, std::string* error);
