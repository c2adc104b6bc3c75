#pragma once
// The game's software renderer: a 640 x 480 back buffer of 16-bit RGB565 pixels in memory and
// off-screen surfaces of the same format made from bitmaps, with the four things the game does
// with them: a surface made (and freed), a rectangle of a surface blitted to a point of the back
// buffer, the back buffer cleared, and the finished frame flipped to whoever shows it. Every
// blit and clear draws into the back buffer. Black is the colour key of every surface. Played
// by the tick's list (presentation/frame_list.h).

#include <cstdint>

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
// Black: the colour key of every surface, and the title's and the settings' background.
constexpr uint16_t kBlackPixel = 0;

// An off-screen surface, as MakeSurface hands it out; None is no surface.
enum class Surface : int32_t { None = 0 };

// A w x h rectangle of a surface whose top left pixel is (x, y).
struct SurfaceRect {
    int32_t x, y, w, h;
};
// Where in the back buffer a blit's top left pixel lands.
struct ScreenPoint {
    int32_t x, y;
};
enum class BlitKeying : uint8_t {
    Opaque,     // every pixel of the rectangle is copied
    ColourKey,  // black pixels are left out, so what lies below shows through them
};

// A surface with its own copy of the bitmap (see platform/bitmap.h); None when it cannot be
// made (no such bitmap, or every surface in use).
Surface MakeSurface(int32_t bitmap);
// Frees the surface (none, or one already freed: nothing); its handle may be handed out again.
void FreeSurface(Surface surface);
// Frees every surface: at the end of a run.
void FreeAllSurfaces();
// The surface's size; 0 for none or one freed.
int32_t SurfaceWidth(Surface surface);
int32_t SurfaceHeight(Surface surface);

// Copies the rectangle of the surface to the point of the back buffer, cut to the surface and
// to the screen. Any rectangle and point are safe: nothing outside either image is touched, and
// a blit from none or a freed surface draws nothing.
void Blit(Surface source, SurfaceRect from, ScreenPoint to, BlitKeying keying);
// Fills the whole back buffer with a raw pixel value.
void ClearBackBuffer(uint16_t pixel);

// Shows a finished kScreenWidth x kScreenHeight frame, as the window does (window.h).
using FramePresenter = void (*)(const uint16_t* pixels);
// Hands the back buffer to the presenter; nothing when there is none (a headless run).
void Flip(FramePresenter present);

// The back buffer, kScreenWidth x kScreenHeight pixels, row by row.
const uint16_t* BackBuffer();

// A count of the pixels the blits write (cut to the surface and the screen, and for a keyed
// blit only its opaque pixels), for measuring what a frame draws. Counting on starts the count
// from 0; off, the count stays as it is and drawing pays nothing for it.
void CountBlitPixels(bool on);
int64_t BlitPixelsCounted();
