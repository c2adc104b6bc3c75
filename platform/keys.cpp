// The key poll: the tick's keys as bits, and the keyboard read through SDL.

#include "platform/keys.h"

#include <SDL.h>

#include "platform/window.h"

namespace {

constexpr int16_t kPressedState = static_cast<int16_t>(0x8000);

uint8_t tickKeys = 0;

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

uint8_t ReadKeyboardKeys() {
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    if (state == nullptr) return 0;
    uint8_t keys = 0;
    if (state[SDL_SCANCODE_UP]) keys |= kKeyUp;
    if (state[SDL_SCANCODE_DOWN]) keys |= kKeyDown;
    if (state[SDL_SCANCODE_LEFT]) keys |= kKeyLeft;
    if (state[SDL_SCANCODE_RIGHT]) keys |= kKeyRight;
    if (state[SDL_SCANCODE_LSHIFT] || state[SDL_SCANCODE_RSHIFT]) keys |= kKeyShift;
    if (state[SDL_SCANCODE_LCTRL] || state[SDL_SCANCODE_RCTRL]) keys |= kKeyCtrl;
    return keys;
}

// Game pads join here: their d-pad and buttons map onto the same bits as the keyboard's.
uint8_t ReadGamePadKeys() { return 0; }

}  // namespace

int16_t GetAsyncKeyState(int32_t virtualKey) {
    const uint8_t bit = BitOfVirtualKey(virtualKey);
    return (bit != 0 && (tickKeys & bit) != 0) ? kPressedState : 0;
}

void SetTickKeys(uint8_t keys) { tickKeys = keys; }
uint8_t TickKeys() { return tickKeys; }

uint8_t ReadKeyboard() {
    if (!WindowIsOpen()) return 0;
    return ReadKeyboardKeys() | ReadGamePadKeys();
}
