#pragma once
// What the systems' own files ask of the SDL window beyond window.h.

#include <cstdint>

#include "platform/window.h"

// The pause key pressed, as the keyboard presses it: handled with the next events (the page's
// pause button). Nothing without a window.
void PressPauseKey();

// WindowPumpEvents after a wait for the window's events: until one comes, the title's note is
// to go, or the nanoseconds have passed (SDL's waits are in whole milliseconds). The thread
// sleeps meanwhile, but where SDL must poll (a pad plugged in, a video driver that cannot
// wait), which it then does every 50 ms. For a paused game; nothing without a window.
WindowEvents WaitForWindowEvents(uint64_t mostNanoseconds);
