#pragma once
// Drawing surfaces and the files made from them. Pictures are drawn antialiased into a surface
// with alpha, then made crisp for the game's colour key: solid where the drawing covers at least
// half a pixel, key black elsewhere, so no dark fringe is ever blended into the sky.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "config.h"

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    cairo_surface_t* Surface() const { return surface_.get(); }
    // A fresh drawing context on the whole canvas.
    ContextPtr Context() const;

    // Solid where coverage reaches half a pixel, fully transparent elsewhere; visible colours
    // too dark to be told from the key after the game's RGB565 reduction become `lift`.
    void MakeCrisp(Rgb lift);
    // Lays the drawing over solid black for an opaque picture.
    void FlattenOverBlack();

    // 24-bit uncompressed Windows bitmap; transparent pixels are written as key black.
    void WriteBmp(const std::string& path) const;
    // PNG with real transparency, for the game's icons.
    void WritePng(const std::string& path) const;

    // Colour of a pixel as 0xRRGGBB (transparent reads as 0) and its alpha (0-255).
    uint32_t PixelRgb(int x, int y) const;
    int PixelAlpha(int x, int y) const;

private:
    uint32_t* Row(int y) const;

    int width_;
    int height_;
    SurfacePtr surface_;
};

// True when an RGB colour is too near black to be trusted as visible: at or close to
// reducing to the key (0) in RGB565.
bool TooDark(uint32_t rgb);
