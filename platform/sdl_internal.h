#pragma once
// Private links between the platform's own parts; nothing outside platform/ includes this.

#include <cstdint>

#include "platform/display.h"

struct SDL_Window;
union SDL_Event;

// The presenter for a window handle returned by WindowOpen; null when the handle names no open
// window.
FramePresenter WindowFramePresenter(int32_t window);
// The open SDL window, or null.
SDL_Window* WindowSdlWindow();
// True after HeadlessOpen: no window and no audio device by design.
bool PlatformIsHeadless();
// Opens or closes pads as they are plugged in and out; true when the event was a pad's.
bool HandleGamePadEvent(const SDL_Event& event);
