// Scenery: clouds, the two islands and the sea's wave band.

#include <cmath>
#include <functional>
#include <vector>

#include "core/kinds.h"
#include "paint.h"
#include "pictures.h"
#include "raster.h"

namespace {

constexpr double kLine = 2.5;
// Keep this a whole number: DrawWave cuts any fraction from the tile's width but not from the
// spacing of the copies.
constexpr double kWavePeriod = 90.0;  // copies of the wave band are laid this far apart

// --- Clouds ---------------------------------------------------------------------------------

struct CloudShape {
    // The puffs form the billowing top, and a rounded bar between the base limits below joins them
    // into one flat-bottomed cloud.
    std::vector<Puff> puffs;
    double baseLeft;
    double baseRight;
    double baseTop;
    double bottom;
};

// DrawCloud picks the shape by frame, so the order here is the order of the cloud pictures. Puffs
// are given as x, y and radius.
const CloudShape kClouds[] = {
    {{{46, 112, 24}, {86, 90, 34}, {136, 76, 42}, {186, 94, 32}, {222, 112, 22}, {110, 112, 26}},
     34, 234, 104, 132},
    {{{128, 44, 32}, {94, 74, 30}, {164, 72, 32}, {64, 106, 24}, {196, 104, 26}, {128, 92, 38}},
     48, 216, 100, 136},
    {{{34, 104, 16}, {64, 92, 22}, {100, 82, 28}, {138, 86, 26}, {176, 90, 24}, {214, 100, 18}},
     24, 230, 96, 116},
};

void CloudPath(cairo_t* cr, const CloudShape& c, double grow) {
    // Only adds to the current path, so the caller can fill the puffs and the base together. A
    // positive `grow` swells all the pieces and a negative one shrinks them.
    for (const Puff& p : c.puffs) Circle(cr, p.x, p.y, p.r + grow);
    const double h = c.bottom - c.baseTop;
    // A corner radius of half the height makes the ends of the bar round: the first cloud's base
    // is 28 high and gets a radius of 14 before `grow`.
    RoundRect(cr, c.baseLeft - grow, c.baseTop - grow, c.baseRight - c.baseLeft + 2 * grow,
              h + 2 * grow, h / 2.0 + grow);
}

// --- Islands --------------------------------------------------------------------------------

Look Leafy(const Palette& pal) {
    return Look{pal("island_green"), pal("island_green_shade"), pal("island_green_light"),
                pal("outline"), kLine};
}

// The green slopes of the tall island, with trees bumping its skyline and vines hanging over
// the cliff below.
void MountainPath(cairo_t* cr, double grow) {
    cairo_new_sub_path(cr);
    // `grow` is worked into the coordinates by hand, pushing the outline outwards when positive
    // and inwards when negative. Mountain needs both versions, so a changed point must keep its
    // `grow` term.
    cairo_move_to(cr, 6.0 - grow, 212.0);
    cairo_curve_to(cr, 8.0 - grow, 140.0, 38.0 - grow, 34.0 - grow, 70.0, 28.0 - grow);
    cairo_curve_to(cr, 94.0, 24.0 - grow, 100.0, 70.0 - grow, 122.0, 76.0 - grow);
    cairo_curve_to(cr, 152.0 + grow, 84.0 - grow, 174.0 + grow, 140.0, 174.0 + grow, 212.0);
    cairo_line_to(cr, 174.0 + grow, 214.0 + grow);
    // The lower edge runs from right to left in hanging bumps and ends below the starting point,
    // where closing the path joins the two.
    Scallops(cr, {144.0, 222.0 + grow, 114.0, 212.0 + grow, 86.0, 224.0 + grow, 58.0,
                  214.0 + grow, 30.0, 222.0 + grow, 6.0 - grow, 214.0 + grow},
             -4.0 - grow * 0.5);
    cairo_close_path(cr);
}

// These trees straddle the edge of the slopes and so become part of the island's silhouette; the
// inner ones below are only drawn as arcs on the green.
const std::vector<Puff> kSkylineTrees = {{12, 160, 11}, {30, 100, 11}, {54, 44, 12},
                                         {80, 32, 11},  {122, 76, 12}, {146, 96, 11},
                                         {166, 150, 11}};
const std::vector<Puff> kInnerTrees = {{66, 110, 12}, {112, 124, 13}, {50, 166, 13},
                                       {92, 176, 12}, {134, 164, 11}, {88, 80, 10}};

void Mountain(cairo_t* cr, const Palette& pal) {
    const Look leafy = Leafy(pal);
    // No line width here, since the outline comes from the larger dark shape underneath.
    const Look fill{leafy.base, leafy.shade, leafy.light, leafy.line, 0.0};
    const double edge = leafy.width / 2.0;
    // Slopes and trees are first filled in the line colour, 1.25 too large, then covered by green
    // versions 1.25 too small. That leaves a 2.5 line around the whole silhouette and none where a
    // tree meets the slope. A tree of radius 11 is dark out to 12.25 and green out to 9.75. The
    // slopes must be inked before the trees to cover the dark discs inside them.
    MountainPath(cr, edge);
    for (const Puff& p : kSkylineTrees) Circle(cr, p.x, p.y, p.r + edge);
    Fill(cr, leafy.line);
    MountainPath(cr, -edge);
    Ink(cr, fill);
    for (const Puff& p : kSkylineTrees) {
        Circle(cr, p.x, p.y, p.r - edge);
        Ink(cr, fill);
    }
    for (const Puff& p : kInnerTrees) {  // clumps of trees on the slopes
        // With y pointing down these angles cover the upper side of the clump; the shorter,
        // lighter arc that follows marks its upper left.
        cairo_arc(cr, p.x, p.y, p.r, 0.9 * kPi, 2.1 * kPi);
        Line(cr, pal("island_green_shade"), 2.0);
        cairo_arc(cr, p.x - 2.0, p.y - 1.0, p.r * 0.55, 1.1 * kPi, 1.5 * kPi);
        Line(cr, pal("island_green_light"), 2.0);
    }
}

void TallIsland(cairo_t* cr, const Palette& pal) {
    constexpr double kFoot = kTallIsland.h;  // the bottom row of its band
    // The shape ends 4 units below the foot, so its lower outline falls outside the band and the
    // cliff seems to go on under water.
    cairo_move_to(cr, 2.0, kFoot + 4.0);
    cairo_curve_to(cr, 4.0, 260.0, 6.0, 220.0, 8.0, 190.0);
    cairo_line_to(cr, 172.0, 190.0);
    cairo_curve_to(cr, 174.0, 220.0, 176.0, 260.0, 178.0, kFoot + 4.0);
    cairo_close_path(cr);
    Ink(cr, Look{pal("rock"), pal("rock_shade"), Lighter(pal("rock"), 0.2), pal("outline"), kLine});
    for (double x : {30.0, 58.0, 96.0, 126.0, 152.0}) {  // cracks in the cliff
        // The remainder staggers the tops of the cracks: x 30 starts at 230, x 58 at 232 and x 126
        // at 235. All five gather in one path for a single stroke after the loop.
        cairo_move_to(cr, x, 226.0 + std::fmod(x, 13.0));
        QuadTo(cr, x + 6.0, 250.0, x - 2.0, 278.0);
    }
    Line(cr, pal("rock_shade"), 2.0);
    // Comes after the cliff because the slopes and vines must hide its straight top edge at y 190.
    Mountain(cr, pal);
    cairo_move_to(cr, 0.0, kFoot + 4.0);  // a strip of beach at the waterline
    cairo_line_to(cr, 0.0, 292.0);
    cairo_curve_to(cr, 40.0, 282.0, 140.0, 282.0, 180.0, 292.0);
    cairo_line_to(cr, 180.0, kFoot + 4.0);
    cairo_close_path(cr);
    Ink(cr, Soft(pal("sand"), pal("sand_shade"), pal("outline"), kLine));
}

void PalmLeaf(cairo_t* cr, const Palette& pal, double x, double y, double angle, double length) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0.0, 0.0);
    cairo_curve_to(cr, length * 0.3, -9.0, length * 0.75, -6.0, length, 6.0);
    cairo_curve_to(cr, length * 0.7, 1.0, length * 0.3, 4.0, 0.0, 0.0);
    cairo_close_path(cr);
    // Cairo transforms points as they are added, so the leaf stays placed and turned after the
    // restore, and is then inked in picture coordinates.
    cairo_restore(cr);
    Ink(cr, Soft(pal("island_green"), pal("island_green_shade"), pal("outline"), 2.0));
}

void LowIsland(cairo_t* cr, const Palette& pal) {
    constexpr double kFoot = kLowIsland.h;
    constexpr double kTopX = 114.0;
    constexpr double kTopY = 32.0;
    cairo_move_to(cr, 96.0, 76.0);  // palm trunk, leaning
    QuadTo(cr, 100.0, 44.0, kTopX, kTopY);
    Band(cr, pal("palm_trunk"), pal("outline"), 7.0, 1.5);
    for (double t : {0.3, 0.5, 0.7}) {
        // Follows the trunk's curve in x, with 96, 100 and 114 as its three control values, while
        // `py` runs straight from foot to top. At t 0.5 the mark is centred on (102.5, 54).
        const double px = 96.0 + (kTopX - 96.0) * t * t + 8.0 * t * (1 - t);
        const double py = 76.0 + (kTopY - 76.0) * t;
        cairo_move_to(cr, px - 3.0, py + 1.0);
        cairo_line_to(cr, px + 3.0, py - 1.0);
    }
    Line(cr, Mix(pal("palm_trunk"), pal("outline"), 0.35), 1.5);
    // Negative angles point upwards because y grows downwards, so four leaves rise and the last
    // droops slightly to the right.
    for (const double a : {-2.7, -2.1, -1.2, -0.5, 0.15}) PalmLeaf(cr, pal, kTopX, kTopY, a, 30.0);
    for (double dx : {-4.0, 3.0}) {
        Circle(cr, kTopX + dx, kTopY + 5.0, 3.5);
        Ink(cr, Soft(pal("palm_trunk"), pal("rock_shade"), pal("outline"), 1.5));
    }
    // Sand goes on after the palm so that it buries the foot of the trunk.
    cairo_move_to(cr, 4.0, kFoot + 4.0);
    cairo_curve_to(cr, 18.0, 74.0, 56.0, 66.0, 90.0, 66.0);
    cairo_curve_to(cr, 124.0, 66.0, 162.0, 74.0, 176.0, kFoot + 4.0);
    cairo_close_path(cr);
    Ink(cr, Soft(pal("sand"), pal("sand_shade"), pal("outline"), kLine));
    InkPuffs(cr, {{70, 70, 9}, {80, 67, 7}, {134, 74, 8}}, Leafy(pal), true);
    Ellipse(cr, 40.0, 88.0, 10.0, 7.0);
    Ink(cr, Soft(pal("rock"), pal("rock_shade"), pal("outline"), 2.0));
}

// --- Waves ----------------------------------------------------------------------------------

double Crest(double x) {
    // The two cosines run once and twice per period, so the curve meets itself after 90 units. Its
    // y stays between 2.5 and 13.5. Any term added here must also repeat within the period, or the
    // tiles will show a seam.
    const double a = 2.0 * kPi * x / kWavePeriod;
    return 8.0 + 4.0 * std::cos(a) + 1.5 * std::cos(2.0 * a + 1.0);
}

// The foam is 7 to 11 units thick, and its sine repeats twice per tile so that this edge wraps
// too.
double FoamEdge(double x) { return Crest(x) + 9.0 + 2.0 * std::sin(4.0 * kPi * x / kWavePeriod); }

void TracePath(cairo_t* cr, const std::function<double(double)>& y, double from, double to) {
    // Continues the current path in steps of one unit, so the caller must first move to the
    // starting point.
    for (double x = from; x <= to; x += 1.0) cairo_line_to(cr, x, y(x));
}

// One 90-pixel tile of the wave band, wrapping at its sides so copies join seamlessly.
void WaveTile(cairo_t* cr, const Palette& pal) {
    constexpr double kBottom = 80.0;
    // Drawing 12 units past both sides keeps the ends of the shapes and of the crest line out of
    // the tile.
    constexpr double kFrom = -12.0;
    constexpr double kTo = kWavePeriod + 12.0;
    cairo_move_to(cr, kFrom, kBottom);
    TracePath(cr, Crest, kFrom, kTo);
    cairo_line_to(cr, kTo, kBottom);
    cairo_close_path(cr);
    // The whole band is filled with foam first; the blue then covers it from FoamEdge down,
    // leaving the pale strip on top.
    Fill(cr, pal("foam"));
    cairo_move_to(cr, kFrom, kBottom);
    TracePath(cr, FoamEdge, kFrom, kTo);
    cairo_line_to(cr, kTo, kBottom);
    cairo_close_path(cr);
    cairo_pattern_t* deep = cairo_pattern_create_linear(0.0, 14.0, 0.0, 60.0);
    cairo_pattern_add_color_stop_rgb(deep, 0.0, pal("sea").r, pal("sea").g, pal("sea").b);
    cairo_pattern_add_color_stop_rgb(deep, 1.0, pal("sea_deep").r, pal("sea_deep").g,
                                     pal("sea_deep").b);
    cairo_set_source(cr, deep);
    // The context holds its own reference to the pattern once it is the source, so ours can be
    // dropped before the fill.
    cairo_pattern_destroy(deep);
    cairo_fill(cr);
    // Repeating the details one period to either side lets those that cross a side continue on the
    // other. The second ripple runs from 62 to 94, and its shifted copy supplies the missing 4
    // units at the left.
    for (double shift : {-kWavePeriod, 0.0, kWavePeriod}) {
        for (const Puff& p : {Puff{20.0, 34.0, 8.0}, Puff{62.0, 50.0, 8.0}}) {
            cairo_move_to(cr, shift + p.x, p.y);  // light ripples in the blue
            QuadTo(cr, shift + p.x + p.r, p.y - 5.0, shift + p.x + 2.0 * p.r, p.y);
            QuadTo(cr, shift + p.x + 3.0 * p.r, p.y + 5.0, shift + p.x + 4.0 * p.r, p.y);
        }
        Line(cr, pal("sea"), 2.5);
        // Bubble heights are taken from FoamEdge so that they stay just under the foam if the
        // wave's shape is changed.
        Circle(cr, shift + 46.0, FoamEdge(46.0) + 3.0, 2.5);  // bubbles under the foam
        Circle(cr, shift + 84.0, FoamEdge(84.0) + 4.0, 1.8);
        Fill(cr, pal("foam"));
    }
    cairo_move_to(cr, kFrom, Crest(kFrom));
    TracePath(cr, Crest, kFrom, kTo);
    Line(cr, pal("outline"), 2.5);
}

}  // namespace

void DrawCloud(cairo_t* cr, const Art& art, int frame) {
    const Palette& pal = art.pal;
    const CloudShape& c = kClouds[frame];
    constexpr double kEdge = kLine / 2.0;
    // As with the mountain, a larger shape in the line colour lies under a smaller one, so the
    // line surrounds the cloud without crossing it where puffs overlap.
    CloudPath(cr, c, kEdge);
    Fill(cr, pal("cloud_line"));
    CloudPath(cr, c, -kEdge);
    double x1, y1, x2, y2;
    // Must be measured while the path is still there, because filling clears it. The fade then
    // fits the height of whichever cloud is drawn.
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0.0, y1, 0.0, y2);
    cairo_pattern_add_color_stop_rgb(p, 0.0, pal("cloud").r, pal("cloud").g, pal("cloud").b);
    // A second stop in the same colour keeps the upper 55 percent plain, so the shading only
    // starts below it.
    cairo_pattern_add_color_stop_rgb(p, 0.55, pal("cloud").r, pal("cloud").g, pal("cloud").b);
    cairo_pattern_add_color_stop_rgb(p, 1.0, pal("cloud_shade").r, pal("cloud_shade").g,
                                     pal("cloud_shade").b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    for (const Puff& puff : c.puffs) {  // soft undersides of the puffs
        cairo_arc(cr, puff.x, puff.y, puff.r * 0.7, 0.2 * kPi, 0.8 * kPi);
        Line(cr, pal("cloud_shade"), 3.0);
    }
}

void DrawIsland(cairo_t* cr, const Art& art, int band) {
    if (band == 0) {
        TallIsland(cr, art.pal);
    } else {
        LowIsland(cr, art.pal);
    }
}

void DrawWave(cairo_t* cr, const Art& art, int /*frame*/) {
    // The tile gets its own canvas, so whatever is drawn past its sides is cut off there. It is
    // then pasted at x 0 and 90.
    Canvas tile(static_cast<int>(kWavePeriod), kPictures[Pic::Waves].height);
    WaveTile(tile.Context().get(), art.pal);
    for (double x = 0.0; x < 2.0 * kWavePeriod; x += kWavePeriod) {
        cairo_set_source_surface(cr, tile.Surface(), x, 0.0);
        cairo_paint(cr);
    }
}
