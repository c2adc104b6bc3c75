#pragma once
// The software scaler: a 640 x 480 RGB565 frame converted into a picture of 16- or 32-bit pixels,
// enlarged by whole pixels and centred between black bars, or, in a picture smaller than one
// frame, shrunk to the largest 4:3 picture that fits. Plain functions over pixel buffers and the
// scaler's one colour table.

#include <cstdint>

#include "platform/frame_size.h"

constexpr int kRgb565Values = 1 << 16;

// Where each channel of a target pixel lies (SDL's masks); alpha, when there is one, is opaque.
struct PixelLayout {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    uint32_t alpha = 0;
};

// Fills the colour table for pictures of this layout: RGB565 widened to eight bits a channel by
// repeating its top bits, as graphics hardware does, then narrowed to the target's channels.
void UseColourLayout(const PixelLayout& layout);
// An RGB565 value as the table holds it.
uint32_t ScalerColour(uint16_t rgb565);

// Where the frame lands in a picture: scale whole pixels at (x, y), or shrunk to width x height.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int scale = 0;  // 0 = shrunk
    bool operator==(const Placement&) const = default;
};

// The largest whole scale that fits, centred; below one frame, the largest 4:3 picture.
Placement PlaceIn(int width, int height);

// A picture to draw into: rows of pitch bytes, 2 or 4 bytes a pixel.
struct PixelTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    int bytesPerPixel = 0;
};

// Draws the frame into the target at the placement, through the colour table; the bars are left
// as they are.
void ScaleFrameInto(const uint16_t* frame, const PixelTarget& target, const Placement& placement);
