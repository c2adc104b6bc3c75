#pragma once
// The colours of our own panels over the game's picture (the options screen, the pause
// label), taken from the game's own pictures so that they look part of it.

#include <cstdint>

struct Colour {
    uint8_t r, g, b;
};
constexpr Colour kPink{255, 128, 128};      // the menus' pink
constexpr Colour kGold{255, 216, 74};       // the halo's gold
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kLavender{217, 210, 255};  // the wings' lavender
constexpr Colour kHeart{255, 79, 139};      // the hearts
constexpr Colour kHeartLight{255, 193, 217};
