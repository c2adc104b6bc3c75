// The software scaler. Drawing 640 x 480 pixels into a bigger picture by whole pixels is far
// cheaper done directly than through a software renderer's general scaled copy.

#include "platform/scaler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

constexpr int kChannelBits = 8;

// Every RGB565 value as a target pixel. Its address never leaves this file, so the compiler knows
// that no picture overlaps it and converts several pixels at a time.
std::array<uint32_t, kRgb565Values> colourTable;
// The source column of each column of a shrunk picture.
std::array<int, kFrameWidth> shrunkColumns;

// An eight-bit channel narrowed and moved into its place under the mask.
uint32_t PlaceChannel(uint32_t value, uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int loss = kChannelBits - std::popcount(mask);
    return ((value >> loss) << shift) & mask;
}

uint32_t WidenFive(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t WidenSix(uint32_t v) { return (v << 2) | (v >> 4); }

// Converts the frame into the target at its placement, each pixel a scale x scale square.
template <typename Pixel>
void EnlargeInto(uint8_t* base, int pitch, const Placement& p,
                 const uint16_t* frame) {
    const int k = p.scale;
    const size_t rowBytes = static_cast<size_t>(p.width) * sizeof(Pixel);
    for (int y = 0; y < kFrameHeight; ++y) {
        const uint16_t* from = frame + static_cast<size_t>(y) * kFrameWidth;
        uint8_t* first = base + static_cast<size_t>(p.y + y * k) * static_cast<size_t>(pitch) +
                         static_cast<size_t>(p.x) * sizeof(Pixel);
        Pixel* to = reinterpret_cast<Pixel*>(first);
        if (k == 1) {
            // Four looked up before four are stored, so that the stores go out together.
            for (int x = 0; x < kFrameWidth; x += 4) {
                const Pixel v0 = static_cast<Pixel>(colourTable[from[x]]);
                const Pixel v1 = static_cast<Pixel>(colourTable[from[x + 1]]);
                const Pixel v2 = static_cast<Pixel>(colourTable[from[x + 2]]);
                const Pixel v3 = static_cast<Pixel>(colourTable[from[x + 3]]);
                to[x] = v0;
                to[x + 1] = v1;
                to[x + 2] = v2;
                to[x + 3] = v3;
            }
        } else if (k == 2) {
            for (int x = 0; x < kFrameWidth; ++x) {
                const Pixel v = static_cast<Pixel>(colourTable[from[x]]);
                to[2 * x] = v;
                to[2 * x + 1] = v;
            }
        } else {
            for (int x = 0; x < kFrameWidth; ++x) {
                const Pixel v = static_cast<Pixel>(colourTable[from[x]]);
                std::fill(to + x * k, to + (x + 1) * k, v);
            }
        }
        for (int copy = 1; copy < k; ++copy) {
            std::memcpy(first + static_cast<std::ptrdiff_t>(copy) * pitch, first, rowBytes);
        }
    }
}

// Shrinks the frame into a picture smaller than it, taking the nearest pixel.
template <typename Pixel>
void ShrinkInto(uint8_t* base, int pitch, const Placement& p,
                const uint16_t* frame) {
    for (int x = 0; x < p.width; ++x) {
        shrunkColumns[static_cast<size_t>(x)] = x * kFrameWidth / p.width;
    }
    for (int y = 0; y < p.height; ++y) {
        const int row = y * kFrameHeight / p.height;
        const uint16_t* from = frame + static_cast<size_t>(row) * kFrameWidth;
        uint8_t* rowStart = base + static_cast<size_t>(p.y + y) * static_cast<size_t>(pitch);
        Pixel* to = reinterpret_cast<Pixel*>(rowStart) + p.x;
        for (int x = 0; x < p.width; ++x) {
            to[x] = static_cast<Pixel>(colourTable[from[shrunkColumns[static_cast<size_t>(x)]]]);
        }
    }
}

template <typename Pixel>
void DrawFrameInto(const uint16_t* frame, const PixelTarget& target,
                   const Placement& p) {
    if (p.scale >= 1) {
        EnlargeInto<Pixel>(target.pixels, target.pitch, p, frame);
    } else if (p.width > 0 && p.height > 0) {
        ShrinkInto<Pixel>(target.pixels, target.pitch, p, frame);
    }
}

}  // namespace

void UseColourLayout(const PixelLayout& layout) {
    for (uint32_t value = 0; value < kRgb565Values; ++value) {
        const uint32_t r = WidenFive(value >> 11);
        const uint32_t g = WidenSix((value >> 5) & 0x3F);
        const uint32_t b = WidenFive(value & 0x1F);
        colourTable[value] = PlaceChannel(r, layout.red) | PlaceChannel(g, layout.green) |
                          PlaceChannel(b, layout.blue) | layout.alpha;
    }
}

Placement PlaceIn(int width, int height) {
    Placement p;
    p.scale = std::min(width / kFrameWidth, height / kFrameHeight);
    if (p.scale >= 1) {
        p.width = kFrameWidth * p.scale;
        p.height = kFrameHeight * p.scale;
    } else {
        p.width = std::min(width, height * kFrameWidth / kFrameHeight);
        p.height = std::min(height, width * kFrameHeight / kFrameWidth);
    }
    p.x = (width - p.width) / 2;
    p.y = (height - p.height) / 2;
    return p;
}

uint32_t ScalerColour(uint16_t rgb565) { return colourTable[rgb565]; }

void ScaleFrameInto(const uint16_t* frame, const PixelTarget& target, const Placement& placement) {
    if (target.bytesPerPixel == 4) {
        DrawFrameInto<uint32_t>(frame, target, placement);
    } else if (target.bytesPerPixel == 2) {
        DrawFrameInto<uint16_t>(frame, target, placement);
    }
}
