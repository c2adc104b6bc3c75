/*
 * Builds shapes in cairo's current path and then paints them. The shape helpers only add to the
 * path; Ink, Fill, Line and Band paint it and leave it empty, so a caller builds first and paints
 * after. Painting replaces the context's source colour, and stroking also its line width, joins
 * and caps. QuadTo, Scallops and Band work from what is already in the path, so they need a
 * current point or path to start with.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLightAt = 0.3;      // highlight sits this far into the shape's box
constexpr double kGradientReach = 0.62;  // outer shading circle, relative to the box size
constexpr double kShadeSpan[] = {0.0, 0.22, 0.62, 1.0};

// Sets the source to a radial gradient fitted to the box of the current path, so the path must be
// complete before the call; it is left in place. For a 100x50 box at the origin the highlight sits
// at (30, 15), and the outer circle is centred on (50, 25) with radius 63.
void PushShading(cairo_t* cr, const Look& look) {
    double x1, y1, x2, y2;
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    const double w = x2 - x1;
    const double h = y2 - y1;
    const double lx = x1 + w * kLightAt;
    const double ly = y1 + h * kLightAt;
    // The extra 1.0 keeps the radius above zero when the path has no area.
    const double reach = std::max(w, h) * kGradientReach + 1.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(lx, ly, 0.0, (x1 + x2) / 2.0,
                                                     (y1 + y2) / 2.0, reach);
    // Base is listed twice to hold the colour flat between offsets 0.22 and 0.62. The order must
    // match kShadeSpan.
    const Rgb stops[] = {look.light, look.base, look.base, look.shade};
    for (int i = 0; i < 4; ++i) {
        cairo_pattern_add_color_stop_rgb(p, kShadeSpan[i], stops[i].r, stops[i].g, stops[i].b);
    }
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this releases only the local one.
    cairo_pattern_destroy(p);
}

}  // namespace

Rgb Mix(Rgb a, Rgb b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Lighter(Rgb c, double t) { return Mix(c, Rgb{1.0, 1.0, 1.0}, t); }

void SetRgb(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

Look Soft(Rgb base, Rgb shade, Rgb line, double width) {
    return Look{base, shade, Lighter(base, 0.45), line, width};
}

Look Flat(Rgb colour, Rgb line, double width) { return Look{colour, colour, colour, line, width}; }

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The scale applies only while the arc is added. Restoring before any stroke keeps the outline
    // equally thick all round. Neither radius may be zero, as cairo puts the context in an error
    // state for a zero scale.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) { Ellipse(cr, cx, cy, r, r); }

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so the corners cannot overlap: a 40x10 box asked
    // for 8 gets 5. The straight sides are the lines cairo adds between one arc's end and the next
    // one's start.
    r = std::min(r, std::min(w, h) / 2.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2.0, 0.0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0.0, kPi / 2.0);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2.0, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void QuadTo(cairo_t* cr, double cx, double cy, double x, double y) {
    double x0, y0;
    cairo_get_current_point(cr, &x0, &y0);
    // Cairo has only cubic curves, so each control point goes two thirds of the way from its end
    // towards (cx, cy). From (0, 0) to (6, 0) with control (3, 3) they are (2, 2) and (4, 2).
    cairo_curve_to(cr, x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0),
                   x + 2.0 / 3.0 * (cx - x), y + 2.0 / 3.0 * (cy - y), x, y);
}

void HeartPath(cairo_t* cr, double cx, double cy, double size) {
    // Offsets are in half-sizes. The path runs from the bottom point up the left side to the
    // notch, then down the right with the same numbers mirrored, so a change to one half needs its
    // twin in the other.
    const double s = size / 2.0;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.95 * s);
    cairo_curve_to(cr, cx - 0.35 * s, cy + 0.62 * s, cx - 1.0 * s, cy + 0.2 * s, cx - 1.0 * s,
                   cy - 0.3 * s);
    cairo_curve_to(cr, cx - 1.0 * s, cy - 0.78 * s, cx - 0.52 * s, cy - 0.98 * s, cx - 0.28 * s,
                   cy - 0.95 * s);
    cairo_curve_to(cr, cx - 0.1 * s, cy - 0.92 * s, cx, cy - 0.72 * s, cx, cy - 0.55 * s);
    cairo_curve_to(cr, cx, cy - 0.72 * s, cx + 0.1 * s, cy - 0.92 * s, cx + 0.28 * s,
                   cy - 0.95 * s);
    cairo_curve_to(cr, cx + 0.52 * s, cy - 0.98 * s, cx + 1.0 * s, cy - 0.78 * s, cx + 1.0 * s,
                   cy - 0.3 * s);
    cairo_curve_to(cr, cx + 1.0 * s, cy + 0.2 * s, cx + 0.35 * s, cy + 0.62 * s, cx,
                   cy + 0.95 * s);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Spikes and notches alternate, 36 degrees apart for five points. Subtracting a quarter
        // turn puts the first spike at the top, since y grows downwards.
        const double a = rotation + kPi * i / points - kPi / 2.0;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void TwinklePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    constexpr double kWaist = 0.18;  // how far the sides bow in toward the centre
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - ry);
    QuadTo(cr, cx + rx * kWaist, cy - ry * kWaist, cx + rx, cy);
    QuadTo(cr, cx + rx * kWaist, cy + ry * kWaist, cx, cy + ry);
    QuadTo(cr, cx - rx * kWaist, cy + ry * kWaist, cx - rx, cy);
    QuadTo(cr, cx - rx * kWaist, cy - ry * kWaist, cx, cy - ry);
    cairo_close_path(cr);
}

void Polygon(cairo_t* cr, const std::vector<double>& xy) {
    cairo_new_sub_path(cr);
    // Coordinates are taken in pairs; an odd one at the end is ignored.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) cairo_line_to(cr, xy[i], xy[i + 1]);
    cairo_close_path(cr);
}

void Ink(cairo_t* cr, const Look& look) {
    PushShading(cr, look);
    // The path is kept for the outline, which is stroked second so that its inner half covers the
    // edge of the fill.
    cairo_fill_preserve(cr);
    if (look.width > 0.0) {
        Line(cr, look.line, look.width);
    } else {
        // Without a stroke to consume it, the preserved path would become part of the next shape.
        cairo_new_path(cr);
    }
}

void Fill(cairo_t* cr, Rgb colour) {
    SetRgb(cr, colour);
    cairo_fill(cr);
}

void Line(cairo_t* cr, Rgb colour, double width) {
    SetRgb(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Draws the outline as a silhouette: discs enlarged by half the line width in the line colour,
// then discs shrunk by the same amount on top. Radius 10 and width 2 give 11 and 9, leaving a rim
// of 2, while lines inside the mass are covered.
void InkPuffs(cairo_t* cr, const std::vector<Puff>& puffs, const Look& look, bool each) {
    const double edge = look.width / 2.0;
    cairo_new_path(cr);
    if (look.width > 0.0) {
        for (const Puff& p : puffs) Circle(cr, p.x, p.y, p.r + edge);
        Fill(cr, look.line);
    }
    if (each) {
        for (const Puff& p : puffs) {
            Circle(cr, p.x, p.y, p.r - edge);
            PushShading(cr, look);
            cairo_fill(cr);
        }
        return;
    }
    // All discs form one path here, so a single gradient spans the whole mass.
    for (const Puff& p : puffs) Circle(cr, p.x, p.y, p.r - edge);
    PushShading(cr, look);
    cairo_fill(cr);
}

void Scallops(cairo_t* cr, const std::vector<double>& xy, double bulge) {
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        double x0, y0;
        cairo_get_current_point(cr, &x0, &y0);
        const double x = xy[i];
        const double y = xy[i + 1];
        const double dx = x - x0;
        const double dy = y - y0;
        // The floor avoids dividing by zero when a point repeats the current one.
        const double len = std::max(1e-6, std::hypot(dx, dy));
        // The middle of a quadratic curve reaches only half way to its control point, hence the
        // doubled bulge. From (0, 0) to (10, 0) with bulge 3 the control is (5, -6) and the curve
        // peaks at (5, -3).
        const double mx = (x0 + x) / 2.0 + dy / len * bulge * 2.0;
        const double my = (y0 + y) / 2.0 - dx / len * bulge * 2.0;
        QuadTo(cr, mx, my, x, y);
    }
}

void Band(cairo_t* cr, Rgb fill, Rgb line, double width, double edge) {
    // The first stroke consumes the path, so a copy is kept for the second. Width 8 with edge 2
    // strokes 12 in the line colour, then 8 in the fill colour on top.
    cairo_path_t* path = cairo_copy_path(cr);
    Line(cr, line, width + 2.0 * edge);
    cairo_append_path(cr, path);
    Line(cr, fill, width);
    cairo_path_destroy(path);
}
