#pragma once
// The game's software renderer, the display routines it draws through: a 640 x 480 back buffer of
// 16-bit RGB565 pixels in memory and off-screen surfaces of the same format, with clipped blits,
// clear and flip. Black (0) is the colour key of every surface. Called by the player of the tick's
// list (presentation/frame_list.h). Every argument and result is a 32-bit signed integer; surface 0
// is the back buffer.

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

// A count of the pixels the blits write (clipped to the surface and the destination, and for a
// keyed blit only its opaque pixels), for measuring what a frame draws. Off until enabled; off,
// drawing pays nothing for it.
void ddCountPixels(bool enabled);
void ddResetPixelCount();
int64_t ddPixelsCounted();

// Called by ddFlip with the finished frame; the host sets the window's (null: show nothing).
// ddQuit forgets it.
using FramePresenter = void (*)(const uint16_t* pixels);
void ddSetPresenter(FramePresenter presenter);
