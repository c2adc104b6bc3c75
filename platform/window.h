#pragma once
// The window: opened and closed, titled, put in and out of fullscreen, and its events pumped
// (the player's keys and buttons for pause, fullscreen, screenshot and the options screen, by
// default P, F11 or Alt+Enter, F12, Esc or Start; a lost focus pauses; pads plugged in and
// out). What it shows goes through the presentation; when ticks run, the frame loop says.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame_size.h"

// Where the window is on the desktop and its size, out of fullscreen; width 0 = none.
struct WindowPlace {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const WindowPlace&) const = default;
};

struct WindowSettings {
    int32_t scale = 0;  // 1 to 8; 0 = the largest that fits the desktop's work area
    bool fullscreen = false;
    // Where the player last left the window: taken over the scale while it is on a screen and
    // fits it.
    WindowPlace place;
};

// Opens the window; false with the reason in error when no display can be opened. A scale
// whose window would not fit the desktop is lowered to the largest that does. The window can
// be resized and maximised: the picture takes the largest whole multiple that fits it,
// centred, black around it.
bool WindowOpen(const WindowSettings& settings, std::string* error);

// The scale the window was made at, and why.
struct WindowFit {
    int32_t requested = 0;  // the settings' scale
    int32_t scale = 1;
    bool lowered = false;   // the scale asked for did not fit the desktop
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
};
WindowFit WindowChosenFit();

// The environment's names for the displays the video looks for, with their values ("" when
// unset); none where there is only one display.
struct DisplayVariable {
    std::string name;
    std::string value;
};
std::vector<DisplayVariable> WindowDisplayVariables();
bool WindowIsOpen();

// What the window's events have left.
struct WindowEvents {
    bool closed = false;
    bool paused = false;
    bool pauseChanged = false;  // the pause came or went during this pump
};
// Handles the events that are waiting.
WindowEvents WindowPumpEvents();
// The same, then a short sleep: for the idle window of a failed start. False once the window
// has been closed (or when there is none).
bool WindowPumpIdle();

// What F12 does with the frame on show (which may be null before the first one).
using ScreenshotKeeper = void (*)(const uint16_t* frame);
void WindowOnScreenshotKey(ScreenshotKeeper keeper);

// Shows a finished 640 x 480 RGB565 frame in the window, scaled; the frame must stay valid
// until the next one (it is shown again on exposure, and F12 saves it).
void WindowPresentFrame(const uint16_t* pixels);
// What the window shows over the frame while the player has paused the game (the pause key, or
// the window losing the focus): the frame at half its brightness and, in its middle, a label
// that the host draws in the player's language (width x height RGB565 pixels, valid until the
// next label), with a line for the window's title. Asked for each time the pause comes into
// view, so that it follows the language and the pause key as they are then. Neither a frame
// nor a screenshot ever holds it.
struct PauseLabel {
    const uint16_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    std::string title;
};
using PauseLabelPainter = PauseLabel (*)();
void WindowOnPause(PauseLabelPainter painter);

// While a kept run is watched again, the window's keys are the viewer's: the keys below (and
// the player's pause key or button for kPlayPause, the pad's back and options buttons for
// kLeave, its left and right for kLeft and kRight) go to the viewer instead of the game and the
// options screen, and a click or touch goes to it as a point of the frame; fullscreen and the
// screenshot stay the window's, and a lost focus pauses nothing (the viewer has a pause of its
// own). Held Left, Right and . repeat.
enum class ViewerKey : uint8_t {
    kPlayPause,  // Space, P
    kSpeed1,     // 1 to 4: the speeds
    kSpeed2,
    kSpeed4,
    kSpeed8,
    kFaster,     // + (the key of =, or of ; on a Japanese keyboard)
    kSlower,     // -
    kStep,       // .
    kLeft,
    kRight,
    kHome,
    kEnd,
    kLeave,      // Esc, Backspace, the pad's back button
};
struct ViewerInput {
    using KeyTaker = void (*)(ViewerKey key);
    using PointTaker = void (*)(int32_t frameX, int32_t frameY);  // a point of the 640 x 480 frame
    KeyTaker key = nullptr;
    PointTaker point = nullptr;
};
// Gives the keys and clicks to the viewer; a ViewerInput of nulls gives them back to the game.
void WindowGiveInputToViewer(const ViewerInput& input);
// Pauses the game as the player's pause key does (the label shown until the pause key): for a
// game the player comes back to from the viewer. Nothing without a window.
void WindowPauseGame();

// A picture the window shows over every frame from the next one shown, at (left, top) of the
// 640 x 480 frame (width x height RGB565 pixels, valid until the next call): the viewer's bar.
// Like the pause's label it is never part of a frame nor of a screenshot. Null pixels: none.
struct WindowStrip {
    const uint16_t* pixels = nullptr;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};
void WindowShowStrip(const WindowStrip& strip);

// What the window does with a file dropped onto it (its UTF-8 path).
using DroppedFileTaker = void (*)(const std::string& path);
void WindowOnDroppedFile(DroppedFileTaker taker);

// Shows a note in the window's title for a few seconds.
void WindowShowTitleNote(const std::string& note);
// The player's window options, as the options screen changes them. The largest scale whose
// window fits the desktop (1 to 8); whether the window's size can be chosen at all (not in a
// page, which fits the picture to itself); the scale (0 = the largest that fits),
// which in fullscreen is the size the window comes back to.
int32_t WindowLargestScale();
bool WindowCanBeSized();
void WindowSetScale(int32_t scale);
bool WindowIsFullscreen();
void WindowSetFullscreen(bool on);
// Told of every change to or from fullscreen, by the player's key as well.
using FullscreenWatcher = void (*)(bool fullscreen);
void WindowOnFullscreenChange(FullscreenWatcher watcher);

// Where the window is now, out of fullscreen (where it was before fullscreen); none without a
// window.
WindowPlace WindowCurrentPlace();

// Which presentation path runs (for --version).
std::string WindowDescribe();
void WindowClose();
