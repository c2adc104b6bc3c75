#pragma once
// Every picture the game loads: its file name, size, the parts (frames or bands) it is cut
// into, as the game's table (core/kinds.h) gives them, and the drawing of each part.

#include <cairo.h>

#include <string>
#include <vector>

#include "config.h"
#include "core/kinds.h"

struct Part {
    int x;
    int y;
    int w;
    int h;
};

struct Art {
    const Palette& pal;
    const DataFile& title;  // title and label texts, fonts
};

// Draws part `index` with the origin at the part's top-left corner, clipped to the part.
using DrawPart = void (*)(cairo_t* cr, const Art& art, int index);

struct Picture {
    std::string file;
    int width;
    int height;
    std::vector<Part> parts;
    DrawPart draw;
    bool opaque = false;  // drawn without the colour key
};

std::vector<Picture> AllPictures();

// The drawing of each picture, named by its row of the game's table (core/kinds.h); each
// art_*.cpp file holds a group of related ones.
#define NUI_DECLARE_DRAWING(name, layout, drawing, keying) \
    void drawing(cairo_t* cr, const Art& art, int part);
NUI_PICTURE_LIST(NUI_DECLARE_DRAWING)
#undef NUI_DECLARE_DRAWING

// Shapes shared between pictures: the angel's feathered wing (root at the origin, reaching
// left) and her halo ring.
void WingPath(cairo_t* cr);
void HaloRing(cairo_t* cr, const Palette& pal, double cx, double cy, double rx, double ry);
