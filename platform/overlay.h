#pragma once
// The options screen's place in the window. The window opens it on Esc, the options key or the
// options button, and keeps the game paused while it is open, exactly as P does; every press of
// a key or pad button goes to it meanwhile. What it shows and does is the host's: the host
// installs its handlers, draws its pictures and says when it closes. The game's frame is left
// as it was and is shown again on closing.

#include <cstdint>


// What a press means on the screen. The arrows, Enter or Space, Esc or Backspace always mean
// what they say, and so do the D-pad, the confirm and back buttons (A and B, or B and A under
// the swap) and the left stick; the player's own keys and buttons for the game's keys and for
// the options mean the same. kWindow: fullscreen and screenshot (Alt+Enter too) stay the
// window's.
enum class PressMeaning : uint8_t { kNone, kUp, kDown, kLeft, kRight, kChoose, kBack, kClose, kWindow };

// One press while the screen is open.
struct OverlayPress {
    enum class From : uint8_t { Key, Button, Stick };
    From from = From::Key;
    // A scancode; a pad button as bound (after the swap of confirm and back); or the way the
    // left stick was pushed, as a game key bit (kKeyUp ... kKeyRight).
    int32_t code = 0;
    PressMeaning meaning = PressMeaning::kNone;
    bool escape = false;  // the Esc key
    bool repeat = false;  // a held key repeating
};

struct OverlayHandlers {
    // The screen has opened over the frame on show (null before the first frame).
    void (*opened)(const uint16_t* frameOnShow) = nullptr;
    // A press of a key or button while the screen is open; false when the screen leaves it to
    // the window, which it may only for one meaning kWindow (a screen that waits for a new key
    // takes F11 and F12 too).
    bool (*pressed)(const OverlayPress& press) = nullptr;
    // A key or button let go while the screen is open (`code` and `from` as in its press).
    void (*released)(const OverlayPress& release) = nullptr;
};

// Until handlers are installed, nothing opens.
void OverlayInstall(const OverlayHandlers& handlers);
bool OverlayIsOpen();
// Called by the window's event pump on the options key or button.
void OverlayOpen(const uint16_t* frameOnShow);
// Called by the host: shows the screen's 640 x 480 picture, which must stay valid while it is
// on show.
void OverlayShow(const uint16_t* pixels);
// Called by the host: shows the game's frame again; the keys and buttons still held count as
// released until they are let go, so the press that closed the screen never reaches the game.
void OverlayClose();
