#pragma once
// Drawing helpers over the display routines: the blits every kind makes from its own slot, and
// the arithmetic of frame strips (frames side by side, frame k of n at W / n x k, W / n wide,
// both rounded half to even).

#include <cstdint>

#include "entities/kinds.h"
#include "entities/numeric.h"
#include "render/display.h"
#include "presentation/sprites.h"

constexpr int32_t kKeyed = 1;   // black pixels are skipped
constexpr int32_t kOpaque = 0;  // every pixel is copied

// A blit from the slot's surface to the back buffer, keyed unless asked otherwise.
inline void Blit(int16_t slot, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx,
                 int32_t sy, int32_t key = kKeyed) {
    ddSafeBlt(0, dx, dy, w, h, kScreenWidth, kScreenHeight, sprites[slot].surface, sx, sy, key);
}

// Width of one frame of an n-frame strip in the slot: W / n rounded.
inline int32_t StripFrameWidth(int16_t slot, int32_t n) {
    return RoundHalfEven(static_cast<double>(sprites[slot].width) / n);
}

// Source x of frame k of an n-frame strip in the slot: W / n x k rounded.
inline int32_t StripFrameX(int16_t slot, int32_t n, int32_t k) {
    return RoundHalfEven(static_cast<double>(sprites[slot].width) / n * k);
}

// Frame k of the slot's n-frame strip, keyed, its top left at (dx, dy).
inline void DrawStripFrame(int16_t slot, int32_t n, int32_t k, int32_t dx, int32_t dy) {
    Blit(slot, dx, dy, StripFrameWidth(slot, n), sprites[slot].height, StripFrameX(slot, n, k),
         0);
}

// Frame k of the kind's strip, keyed, cut at k times the frame width of the kind's picture as
// laid out (entities/pictures.h) rather than W / n of the picture loaded, but W / n wide.
inline void DrawLaidOutFrame(int16_t kind, int32_t k, int32_t dx, int32_t dy) {
    Blit(kind, dx, dy, StripFrameWidth(kind, StripFramesOf(kind)), sprites[kind].height,
            k * FrameWidthOf(kind), 0);
}
