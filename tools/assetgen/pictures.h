#pragma once
// Every picture the game loads: its file name, size, the parts (frames or bands) it is cut
// into, as the shared layout table (entities/pictures.h) gives them, and the drawing of each
// part.

#include <cairo.h>

#include <string>
#include <vector>

#include "config.h"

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

// Drawings, one per picture (each file holds a group of related ones).
void DrawAngel(cairo_t* cr, const Art& art, int frame);
void DrawBuddy(cairo_t* cr, const Art& art, int frame);
void DrawImp(cairo_t* cr, const Art& art, int frame);
void DrawNuinui(cairo_t* cr, const Art& art, int frame);
void DrawCaptain(cairo_t* cr, const Art& art, int frame);

void DrawTransport(cairo_t* cr, const Art& art, int frame);
void DrawBattleship(cairo_t* cr, const Art& art, int part);
void DrawTurret(cairo_t* cr, const Art& art, int frame);
void DrawCannonball(cairo_t* cr, const Art& art, int frame);

void DrawHeart(cairo_t* cr, const Art& art, int frame);
void DrawBullet(cairo_t* cr, const Art& art, int frame);
void DrawSmoke(cairo_t* cr, const Art& art, int frame);
void DrawBurst(cairo_t* cr, const Art& art, int frame);
void DrawTwinkle(cairo_t* cr, const Art& art, int frame);
void DrawMuzzle(cairo_t* cr, const Art& art, int frame);
void DrawTear(cairo_t* cr, const Art& art, int frame);
void DrawSplash(cairo_t* cr, const Art& art, int frame);

void DrawCloud(cairo_t* cr, const Art& art, int frame);
void DrawIsland(cairo_t* cr, const Art& art, int band);
void DrawWave(cairo_t* cr, const Art& art, int frame);

void DrawTitle(cairo_t* cr, const Art& art, int frame);
void DrawDigits(cairo_t* cr, const Art& art, int cell);
void DrawIcon(cairo_t* cr, const Art& art, int frame);

// Shapes shared between pictures: the angel's feathered wing (root at the origin, reaching
// left) and her halo ring.
void WingPath(cairo_t* cr);
void HaloRing(cairo_t* cr, const Palette& pal, double cx, double cy, double rx, double ry);
