#pragma once
// The player's controls: the keyboard, game pads and the page's touch controls, and what they
// hold right now as the game's key bits. The host reads them once at the start of every tick and
// runs the tick with them.

#include <cstdint>
#include <string>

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

// What the keyboard, any game pad and the touch controls hold right now, through the bindings in
// use (bindings.h): by default the arrows, either Shift and either Ctrl. The keyboard is SDL's
// state of it, which holds nothing without a window; the null devices (devices.h) hold nothing
// at all. The host calls it once a tick.
uint8_t ReadPlayerKeys();
// The keys and buttons held right now count as released until they are let go: the key that
// closes the options screen must not reach the game as well.
void IgnoreHeldKeysUntilReleased();

// The page's touch controls (the web build: the page calls nuinui_hold_touch_keys): the key bits
// they hold from now on. A key pressed and let go again before the next ReadPlayerKeys is still
// read by it once.
void HoldTouchKeys(uint8_t keys);
// Whether a fresh press of Ctrl would end the run right now (on the title): the page's touch
// controls then ask the player to press back again before they pass it on, so that one stray
// tap does not end the game. The host tells it after every tick; only a page is told.
void TellTouchControlsCtrlQuits(bool quits);

// Game pads, through SDL's game-controller interface: the buttons bound to the game's keys (by
// default the D-pad as the arrows, the south face button, A or Cross, as Shift and Back, or
// Select, as Ctrl) and the left stick, which always acts as the arrows once it leans past its
// dead zone. Start opens the options screen (handled with the window's events). Pads are opened
// and closed as they are plugged in and out, while the window pumps its events.
constexpr int16_t kStickDeadZone = 12000;  // of 32767
// The arrows and buttons all open pads hold right now.
uint8_t ReadGamePads();
// True when the player's newest press read by the key poll was a pad's, and a pad is still
// plugged in: the texts then name the pad's buttons instead of the keys.
bool GamePadInUse();
// Pads missing from SDL's own list (and SDL_GAMECONTROLLERCONFIG, which SDL reads itself) are
// described in this file, in SDL's gamecontrollerdb.txt format, when it exists; read as the pads
// start. Warns on standard error about a file that is there but cannot be read or is larger
// than kMaxPadMappingsBytes (refused before it is read); the pads then go by SDL's own list.
void UseGamePadMappings(const std::string& path);
// Many times the community's list of every known pad, which takes well under a megabyte.
constexpr int64_t kMaxPadMappingsBytes = int64_t{8} << 20;
// Starts the pad subsystem and opens the pads already plugged in (WindowOpen does this).
void OpenGamePads();
void CloseGamePads();
// Handles pad hot-plug events that are waiting, for a program with no window loop.
void PumpGamePadEvents();

// A virtual pad, for tests and demonstrations: plugged in like a real one.
enum class PadControl { A, B, X, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight, LeftX, LeftY };
bool AttachVirtualGamePad();
void DetachVirtualGamePad();
// A button is 0 or 1; a stick axis -32768 to 32767 (negative: left or up).
void SetVirtualGamePad(PadControl control, int16_t value);
