#pragma once
// The key poll. The game only polls: every poll within one tick sees the same keys, the ones
// the tick was run with (world.tickKeys), whether they came from the keyboard, an input script
// or the autopilot.

#include <cstdint>

#include "platform/controls.h"

// Virtual-key codes the game asks about.
constexpr int32_t kVkShift = 0x10;
constexpr int32_t kVkControl = 0x11;
constexpr int32_t kVkLeft = 0x25;
constexpr int32_t kVkUp = 0x26;
constexpr int32_t kVkRight = 0x27;
constexpr int32_t kVkDown = 0x28;

struct World;

// Negative (top bit set) while the key is down in this tick, 0 otherwise.
int16_t GetAsyncKeyState(const World& world, int32_t virtualKey);

// True while the key is down in this tick.
inline bool KeyHeld(const World& world, int32_t virtualKey) {
    return GetAsyncKeyState(world, virtualKey) < 0;
}
