#pragma once
// Bitmap loading: a Windows bitmap file read by name from the data folder (files.h) becomes an
// RGB565 bitmap that the renderer copies into a surface when one is made. Decoded files are kept
// for the whole run, so a picture that is loaded again costs no reading and no allocation.
// Called by the sprite table.

#include <cstddef>
#include <cstdint>
#include <string>

// No picture is wider or taller than this.
constexpr int32_t kMaxPictureSide = 32767;
// A run-length file can describe a huge, mostly blank picture in a few bytes, and the reader
// makes the whole picture before it reads a row. No picture of the game comes near this many
// pixels; refusing more keeps a bad file from taking gigabytes.
constexpr int64_t kMaxPicturePixels = int64_t{1} << 24;

// An RGB565 image held by the loader; black (0) is the key.
struct BitmapPixels {
    int32_t width = 0;
    int32_t height = 0;
    const uint16_t* pixels = nullptr;  // width * height, row by row
};

// Loads (or finds already loaded) the file and returns its bitmap handle, or 0 when the file is
// missing, unreadable, not a regular file, not a bitmap, wider or taller than 32767 pixels, of
// more than 2^24 pixels in all or larger on disk than such a picture can be; then
// BitmapLoadError() says why, naming the file and the folder it was looked for in. Sizes are
// checked before the file is read past its headers.
int32_t LoadBitmapFile(const char* utf8Name);
const char* BitmapLoadError();
// The reason alone, naming neither the file nor the folder: "file not found", "too large (...)".
const char* BitmapLoadReason();

// Decodes a bitmap held in memory (any depth SDL's reader takes) into RGB565. Returns false and
// sets error when the data is not a readable bitmap or is too large: of more than maxPixels
// (at most kMaxPicturePixels) pixels in all. Never reads outside data.
bool DecodeBitmap(const uint8_t* data, size_t size, std::string* pixelsOut, int32_t* width,
                  int32_t* height, std::string* error, int64_t maxPixels = kMaxPicturePixels);

// Registers an image made by the game itself (the text canvas's capture) as a bitmap; the
// handle stays valid until the next call with the same slot number (0 to 3).
int32_t StoreBitmap(int32_t slot, const uint16_t* pixels, int32_t width, int32_t height);

// The pixels behind a handle; width 0 for an unknown handle.
BitmapPixels GetBitmap(int32_t bitmap);

// A number that changes whenever the pixels behind the handle may have changed: the same
// number twice means the same pixels. A picture read from a file never changes; an image the
// game stores changes with every store into its slot.
uint64_t BitmapVersion(int32_t bitmap);
