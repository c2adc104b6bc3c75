#pragma once
// Keyboard and game pads: what the player holds right now, as the game's key bits. The host
// reads them once at the start of every tick and runs the tick with them.

#include <cstdint>

union SDL_Event;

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

// What the keyboard (either Shift, either Ctrl, the arrows), any game pad and the page's touch
// controls hold right now. The keyboard is SDL's state of it, which holds nothing without a
// window. The host calls it once a tick.
uint8_t ReadKeyboard();

// The page's touch controls (the web build: the page calls nuinui_hold_touch_keys): the key bits
// they hold from now on. A key pressed and let go again before the next ReadKeyboard is still
// read by it once.
void HoldTouchKeys(uint8_t keys);

// Game pads, through SDL's game-controller interface: the D-pad and the left stick act as the
// arrows (the stick once it leans past its dead zone), the south face button (A, Cross) as
// Shift and Back (Select) as Ctrl; Start pauses (handled with the window's events). Pads are
// opened and closed as they are plugged in and out, while the window pumps its events.
constexpr int16_t kStickDeadZone = 12000;  // of 32767
// The arrows and buttons all open pads hold right now.
uint8_t ReadGamePads();
// Starts the pad subsystem and opens the pads already plugged in (WindowOpen does this).
void OpenGamePads();
void CloseGamePads();
// Opens or closes a pad as it is plugged in or out; true when the event was a pad's. The
// window's event pump hands every event here.
bool HandleGamePadEvent(const SDL_Event& event);
// Handles pad hot-plug events that are waiting, for a program with no window loop.
void PumpGamePadEvents();

// A virtual pad, for tests and demonstrations: plugged in like a real one.
enum class PadControl { A, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight, LeftX, LeftY };
bool AttachVirtualGamePad();
void DetachVirtualGamePad();
// A button is 0 or 1; a stick axis -32768 to 32767 (negative: left or up).
void SetVirtualGamePad(PadControl control, int16_t value);
