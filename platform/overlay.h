#pragma once
// The options screen's place in the window. The window opens it on Esc, the options key or the
// options button, and keeps the game paused while it is open, exactly as P does; every press of
// a key or pad button goes to it meanwhile. What it shows and does is the host's: the host
// installs its handlers, draws its pictures and says when it closes. The game's frame is left
// as it was and is shown again on closing.

#include <cstdint>

union SDL_Event;

// One press while the screen is open.
struct OverlayPress {
    enum class From : uint8_t { Key, Button, Stick };
    From from = From::Key;
    // A scancode; a pad button as the pad has it (before the swap of confirm and back); or a
    // way the left stick was pushed, as a game key bit (kKeyUp ... kKeyRight).
    int32_t code = 0;
    bool repeat = false;  // a held key repeating
    bool alt = false;     // with Alt held
};

struct OverlayHandlers {
    // The screen has opened over the frame on show (null before the first frame).
    void (*opened)(const uint16_t* frameOnShow) = nullptr;
    // True when the screen took the press; false leaves it to the window, which then does what
    // it does while the game runs (fullscreen, screenshot).
    bool (*pressed)(const OverlayPress& press) = nullptr;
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
// Called by the window's event pump with every event: while the screen is open, takes the
// presses of keys and buttons and the pushes of the left stick (true), and nothing else.
bool OverlayTakesEvent(const SDL_Event& event);
