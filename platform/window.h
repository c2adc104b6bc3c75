#pragma once
// Window and pacing: one window that shows the back buffer scaled, pumps SDL's events between
// ticks and paces the ticks against absolute deadlines. Called by the host's run loop.

#include <cstdint>
#include <string>

// The size of the frames the window shows.
constexpr int32_t kFrameWidth = 640;
constexpr int32_t kFrameHeight = 480;

struct WindowSettings {
    int32_t scale = 0;  // 1 to 8; 0 = the largest of 1 and 2 that fits the desktop
    bool fullscreen = false;
    int32_t fps = 30;   // ticks per second
};

// Opens the window; returns its handle for ddInit, or 0 with the reason in error when no
// display can be opened.
int32_t WindowOpen(const WindowSettings& settings, std::string* error);
// Sets up the headless platform: SDL's dummy drivers, no window, no audio device.
void HeadlessOpen();
bool WindowIsOpen();

// Waits for the next tick's deadline while pumping events (pause with P or a lost focus,
// F11 / Alt+Enter fullscreen, F12 screenshot). Returns false when the window has been closed.
bool WindowWaitForTick();
// The same event handling without waiting for a tick: for the idle window of a failed start.
bool WindowPumpIdle();
// Shows a finished 640 x 480 RGB565 frame in the window, scaled; the frame must stay valid
// until the next one (it is shown again on exposure, and F12 saves it).
void WindowPresentFrame(const uint16_t* pixels);
// Shows a note in the window's title for a few seconds.
void WindowShowTitleNote(const std::string& note);
// Which presentation path runs (for --version).
std::string WindowDescribe();
void WindowClose();
