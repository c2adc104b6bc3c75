#pragma once
// SDL's devices (devices.h), each defined beside its code, and what the SDL window's event pump
// hands to the others.

#include "platform/devices.h"

union SDL_Event;

extern const WindowDevice kSdlWindow;       // window.cpp
extern const SoundDevice kSdlSound;         // sound.cpp
extern const ControlDevices kSdlControls;   // controls.cpp

// Opens or closes a pad as it is plugged in or out; true when the event was a pad's.
bool HandleGamePadEvent(const SDL_Event& event);
// While the options screen is open, takes the presses of keys and buttons and the pushes of the
// left stick (true), except those the window keeps (fullscreen, screenshot), and nothing else.
bool OverlayTakesEvent(const SDL_Event& event);
