#pragma once
// Drawing: the blits every kind makes from its own slot, appended to the tick's list,
// and the arithmetic of frame strips (frames side by side, frame k of n at W / n x k, W / n wide,
// both rounded half to even).

#include <cstdint>

#include "core/kinds.h"
#include "core/numeric.h"
#include "core/world.h"
#include "presentation/frame_list.h"
#include "render/display.h"

constexpr int32_t kKeyed = 1;   // black pixels are skipped
constexpr int32_t kOpaque = 0;  // every pixel is copied
constexpr int16_t kNoPicture = -1;  // a blit's slot when the slot held no picture

// A blit from the slot's picture to the back buffer, keyed unless asked otherwise; from a slot
// that holds no picture it draws nothing.
inline void Blit(Game& game, int16_t slot, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx,
                 int32_t sy, int32_t key = kKeyed) {
    const int16_t source = game.world.sprites[slot].refs > 0 ? slot : kNoPicture;
    Append(game.list, {Op::Blit, source, dx, dy, w, h, sx, sy, key, nullptr});
}

// Width of one frame of an n-frame strip in the slot: W / n rounded.
inline int32_t StripFrameWidth(const World& world, int16_t slot, int32_t n) {
    return RoundHalfEven(static_cast<double>(world.sprites[slot].width) / n);
}

// Source x of frame k of an n-frame strip in the slot: W / n x k rounded.
inline int32_t StripFrameX(const World& world, int16_t slot, int32_t n, int32_t k) {
    return RoundHalfEven(static_cast<double>(world.sprites[slot].width) / n * k);
}

// Frame k of the slot's n-frame strip, keyed, its top left at (dx, dy).
inline void DrawStripFrame(Game& game, int16_t slot, int32_t n, int32_t k, int32_t dx, int32_t dy) {
    const World& world = game.world;
    Blit(game, slot, dx, dy, StripFrameWidth(world, slot, n), world.sprites[slot].height,
         StripFrameX(world, slot, n, k), 0);
}

// Frame k of the kind's strip, keyed, cut at k times the frame width of the kind's picture as
// laid out (core/picture_layout.h) rather than W / n of the picture loaded, but W / n wide.
inline void DrawLaidOutFrame(Game& game, int16_t kind, int32_t k, int32_t dx, int32_t dy) {
    const World& world = game.world;
    Blit(game, kind, dx, dy, StripFrameWidth(world, kind, StripFramesOf(kind)),
         world.sprites[kind].height, k * FrameWidthOf(kind), 0);
}
