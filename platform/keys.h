#pragma once
// Key poll. The game only polls: every poll within one tick sees the same keys, which the host
// sets at the start of the tick from the keyboard, the input script or the autopilot.

#include <cstdint>

// Virtual-key codes the game asks about.
constexpr int32_t kVkShift = 0x10;
constexpr int32_t kVkControl = 0x11;
constexpr int32_t kVkLeft = 0x25;
constexpr int32_t kVkUp = 0x26;
constexpr int32_t kVkRight = 0x27;
constexpr int32_t kVkDown = 0x28;

// The keys of a tick as bits, in the trace's order.
enum KeyBits : uint8_t {
    kKeyUp = 1 << 0,
    kKeyDown = 1 << 1,
    kKeyLeft = 1 << 2,
    kKeyRight = 1 << 3,
    kKeyShift = 1 << 4,
    kKeyCtrl = 1 << 5,
};
constexpr int kKeyCount = 6;

// Negative (top bit set) while the key is down in this tick, 0 otherwise.
int16_t GetAsyncKeyState(int32_t virtualKey);

// The keys every poll of this tick sees.
void SetTickKeys(uint8_t keys);
uint8_t TickKeys();

// What the keyboard (either Shift, either Ctrl, the arrows) and any game pad hold right now.
// 0 when there is no window.
uint8_t ReadKeyboard();
