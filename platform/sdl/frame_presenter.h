#pragma once
// How frames reach the window, chosen when it opens: a streaming texture drawn by SDL's renderer
// where the machine has graphics hardware, or, where the only renderers draw in software (no GPU,
// or OpenGL emulated on the processor), the window's own surface, into which the software scaler
// converts and enlarges the frame.

#include <cstdint>
#include <string>

#include "platform/window.h"

struct SDL_Window;

// A window made again as it was first made, for when a trial renderer has spoilt the first one.
using WindowRemaker = SDL_Window* (*)();

// SDL's hints for the presentation; given before the video starts.
void PresenterSetHints();
// Chooses the presentation for the window and makes what it needs; the window may be replaced
// by a remade one. False, with what failed in *failure, when nothing can draw into it.
bool PresenterOpen(SDL_Window** window, WindowRemaker remake, const char** failure);
// Shows black. Each way places the picture afresh for every frame it shows, from the window's
// size then: by whole pixels between black bars, shrunk only when not even one frame fits.
void PresenterStart();
// Shows a finished frame; it must stay valid until the next one.
void PresenterShowFrame(const uint16_t* pixels);
// Shows the last frame again, after an exposure, a resize or a change to or from fullscreen.
void PresenterShowAgain();
// While the player has paused the game, every frame goes to the window at half its brightness
// with the host's label in its middle (but not the options screen's picture, which is its own
// sight of the pause); the frame itself is left as it is, for F12 and for showing it again.
// Shows the last frame again when the pause comes or goes.
void PresenterShowPause(bool paused);
// What draws the label; asked again each time the pause comes into view.
void PresenterOnPause(PauseLabelPainter painter);
// The viewer's strip over every frame shown from now on, and over the last one when it is shown
// again (none with null pixels).
void PresenterShowStrip(const WindowStrip& strip);
// The point of the frame under a point of the window (in the window's coordinates); false
// when it lies outside the picture.
bool PresenterFramePoint(int windowX, int windowY, int32_t* frameX, int32_t* frameY);
// The frame last shown, or null.
const uint16_t* PresenterLastFrame();
// Which presentation runs and why, for --version.
std::string PresenterDescribe();
void PresenterClose();
