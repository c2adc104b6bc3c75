#pragma once
// Small drawing vocabulary shared by every picture: shapes as Cairo paths, and the house style
// of soft shading lit from the upper left under a dark navy outline.

#include <cairo.h>

#include <vector>

#include "config.h"

constexpr double kPi = 3.14159265358979323846;

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);  // towards white
void SetRgb(cairo_t* cr, Rgb c);

// How a shape is inked: soft radial shading from `light` through `base` to `shade`, then an
// outline of `width` in `line` (no outline when width is 0).
struct Look {
    Rgb base;
    Rgb shade;
    Rgb light;
    Rgb line;
    double width = 0.0;
};
Look Soft(Rgb base, Rgb shade, Rgb line, double width);  // light is the base brightened
Look Flat(Rgb colour, Rgb line, double width);

// Each path helper adds to the current path and leaves the pen where it ends.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Circle(cairo_t* cr, double cx, double cy, double r);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void QuadTo(cairo_t* cr, double cx, double cy, double x, double y);
// A heart centred on (cx, cy), `size` wide, point down.
void HeartPath(cairo_t* cr, double cx, double cy, double size);
// A star of `points` spikes; `rotation` turns the first spike from straight up.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation);
// A four-pointed twinkle with concave sides.
void TwinklePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// Polyline through points, closed.
void Polygon(cairo_t* cr, const std::vector<double>& xy);

// Shades the current path and strokes its outline; the path is consumed.
void Ink(cairo_t* cr, const Look& look);
// Fills the current path flat; the path is consumed.
void Fill(cairo_t* cr, Rgb colour);
// Strokes the current path with round joins and caps; the path is consumed.
void Line(cairo_t* cr, Rgb colour, double width);

// A puffy mass of overlapping circles outlined only around its outer edge.
struct Puff {
    double x;
    double y;
    double r;
};
// With `each`, every puff is shaded on its own (foliage, foam) rather than as one mass.
void InkPuffs(cairo_t* cr, const std::vector<Puff>& puffs, const Look& look, bool each = false);


// From the current point through each (x, y) in turn, every segment bowing out by `bulge`
// pixels to its left-hand side on screen (negative bows the other way): feathered and
// frilled edges.
void Scallops(cairo_t* cr, const std::vector<double>& xy, double bulge);
// Strokes the current path as a band of `width` in `fill` edged by `edge` each side, like a
// ribbon or a lock of hair; the path is consumed.
void Band(cairo_t* cr, Rgb fill, Rgb line, double width, double edge);
