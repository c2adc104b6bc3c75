#pragma once
// The game's software renderer, the display routines it draws through: a 640 x 480 back buffer of 16-bit RGB565 pixels in memory and off-screen
// surfaces of the same format, with clipped blits, clear and flip. Black (0) is the colour key
// of every surface. Called by the frame tick, the sprite table and every kind's handler.
// Every argument and result is a 32-bit signed integer; surface 0 is the back buffer.

#include <cstdint>

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;

// Asks for the pixel depth; only 16 is offered. Result ignored by the host.
int32_t ddSetBitDepth(int32_t bits);
// Opens the 640 x 480 display for the window (0 = the headless display). 0 = failure, as for a
// window when no presenter has been set.
int32_t ddInit(int32_t window, int32_t width, int32_t height, int32_t flags);
// Pixel value of a 0xRRGGBB colour in RGB565; ddColor(0) is 0.
int32_t ddColor(int32_t rgb);
// Fills the whole back buffer with a raw pixel value.
int32_t ddClear(int32_t surface, int32_t colour);
// Shows the back buffer in the window (nothing when headless).
int32_t ddFlip();
// A surface with its own copy of the bitmap (see bitmap.h); 0 when it cannot be made.
int32_t ddCreateSurfaceFromBitmap(int32_t bitmap);
int32_t ddGetWidth(int32_t surface);
int32_t ddGetHeight(int32_t surface);
// Frees the surface; its handle may be handed out again later.
int32_t ddReleaseSurface(int32_t surface);
// Copies the w x h rectangle at (sx, sy) of the surface to (dx, dy) of the back buffer, clipped
// to the source surface and to the destW x destH destination. key 1 skips black pixels, key 0
// copies the rectangle opaque. Any rectangle is safe: nothing outside either image is touched.
// The one blit of the display: the original's two routines (BltFast and BitBlt) drew the same.
int32_t ddSafeBlt(int32_t dest, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t destW,
                  int32_t destH, int32_t surface, int32_t sx, int32_t sy, int32_t key);
// Closes the display; safe to call more than once.
int32_t ddQuit();

// --- Services of our own beyond the original routines ---

// The back buffer, kScreenWidth x kScreenHeight RGB565 pixels, row by row.
const uint16_t* ddBackBuffer();

// A number carried by a surface for the blit log (the game labels each surface with its slot).
void ddSetSurfaceLabel(int32_t surface, int32_t label);

// One blit as it was asked for, before clipping.
struct BlitRecord {
    int32_t label;  // the source surface's label, -1 when it has none
    int32_t dx, dy, w, h, sx, sy;
    int32_t key;
};
// The blit log keeps the blits made since the last clear, up to its capacity; later blits are
// still drawn but not logged. Off until enabled.
void ddEnableBlitLog(bool enabled);
void ddClearBlitLog();
int32_t ddBlitLogCount();
const BlitRecord* ddBlitLog();
// The pixels written by the blits made while the log was on, since its last clear: clipped to
// the surface and the destination, and for a keyed blit only its opaque pixels.
int64_t ddBlitLogPixels();

// While suspended, blits neither draw nor log: for frames played ahead on a copy of the game,
// which nobody sees.
void ddSuspendDrawing(bool suspended);

// Called by ddFlip with the finished frame; the host sets the window's (null: show nothing).
// ddQuit forgets it.
using FramePresenter = void (*)(const uint16_t* pixels);
void ddSetPresenter(FramePresenter presenter);
