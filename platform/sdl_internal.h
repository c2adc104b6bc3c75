#pragma once
// Private links between the platform's own parts; nothing outside platform/ includes this.

#include <cstdint>

struct SDL_Window;
union SDL_Event;

// The open SDL window, or null.
SDL_Window* WindowSdlWindow();
// True after HeadlessOpen: no window and no audio device by design.
bool PlatformIsHeadless();
// Opens or closes pads as they are plugged in and out; true when the event was a pad's.
bool HandleGamePadEvent(const SDL_Event& event);
