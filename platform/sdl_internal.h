#pragma once
// What the message box of a fatal error and the sound's check for a headless run ask of the
// window; nothing outside platform/ includes this.

struct SDL_Window;

// The open SDL window, or null.
SDL_Window* WindowSdlWindow();
// True after HeadlessOpen: no window and no audio device by design.
bool PlatformIsHeadless();
