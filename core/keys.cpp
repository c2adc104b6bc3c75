/*
 * Answers key polls from the key bits stored in the world for the current tick, so polling neither
 * reads a device nor changes any state.
 */
#include "core/keys.h"

#include "core/world.h"

namespace {

// As a signed 16-bit value this is -32768, which KeyHeld recognises by its sign.
constexpr int16_t kPressedState = static_cast<int16_t>(0x8000);

uint8_t BitOfVirtualKey(int32_t virtualKey) {
    switch (virtualKey) {
        case kVkShift: return kKeyShift;
        case kVkControl: return kKeyCtrl;
        case kVkLeft: return kKeyLeft;
        case kVkUp: return kKeyUp;
        case kVkRight: return kKeyRight;
        case kVkDown: return kKeyDown;
        default: return 0;
    }
}

}  // namespace

int16_t GetAsyncKeyState(const World& world, int32_t virtualKey) {
    const uint8_t bit = BitOfVirtualKey(virtualKey);
    return (bit != 0 && (world.tickKeys & bit) != 0) ? kPressedState : 0;
}
