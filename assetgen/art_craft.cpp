// The enemy's machines: the cargo plane ゆそうき, the battleship with its turret, and the
// battleship's captain. All of them face left, the way they travel.

#include <cmath>
#include <vector>

#include "paint.h"
#include "pictures.h"

namespace {

// Paints a cargo plane, a battleship with a separately drawn gun turret, and a uniformed captain,
// using cairo. The four Draw functions at the end are the way in: each takes a frame or part
// number and calls the helpers from the furthest layer to the nearest, so the order of calls
// decides what covers what. A helper lays a path in fixed coordinates, then inks, fills or strokes
// it with colours looked up by name in the palette. Nothing is remembered between calls. The
// unnamed namespace keeps names such as kLine, Legs and Arm from clashing with those in
// art_angel.cpp.
constexpr double kLine = 2.5;
constexpr double kBold = 3.0;
constexpr double kThin = 1.5;

// Takes palette names, not colours, because the highlight is worked out from the base. Passing one
// name twice, as the wheels do with plane_shade, leaves no darker side but keeps the slight sheen.
Look Metal(const Palette& pal, const char* base, const char* shade) {
    constexpr double kSheen = 0.15;  // metal shines less than cloth
    return Look{pal(base), pal(shade), Lighter(pal(base), kSheen), pal("outline"), kBold};
}

// The outline width is left to the caller: portholes and small panes use 2.0, the larger cockpit
// panes 2.5.
void Window(cairo_t* cr, const Palette& pal, const char* name, double width) {
    Ink(cr, Look{pal(name), Mix(pal(name), pal("sea"), 0.25), pal("white"), pal("outline"),
                 width});
}

// --- Cargo plane -------------------------------------------------------------------------

void FuselagePath(cairo_t* cr) {
    // Runs clockwise from the top of the nose: along the back, round the tail, then home along the
    // flat belly at y 174.
    cairo_move_to(cr, 56.0, 106.0);
    cairo_line_to(cr, 170.0, 106.0);
    cairo_curve_to(cr, 200.0, 106.0, 226.0, 96.0, 246.0, 92.0);
    QuadTo(cr, 252.0, 102.0, 248.0, 112.0);
    cairo_curve_to(cr, 230.0, 126.0, 200.0, 174.0, 160.0, 174.0);
    cairo_line_to(cr, 56.0, 174.0);
    // cairo joins the current point to the start of an arc, so the angles must begin where the
    // belly ends: pi/2 is (56, 174), pi is the nose tip at x 22, and 1.5 pi is (56, 106), where
    // the path began.
    cairo_arc(cr, 56.0, 140.0, 34.0, kPi / 2.0, 1.5 * kPi);
    cairo_close_path(cr);
}

// Has to be painted before the fuselage. The foot of the fin, at y 116 and 108, lies lower than
// the plane's back, so the body covers it and no gap shows.
void TailFin(cairo_t* cr, const Palette& pal) {
    cairo_move_to(cr, 186.0, 116.0);
    cairo_line_to(cr, 204.0, 54.0);
    cairo_curve_to(cr, 207.0, 44.0, 228.0, 42.0, 236.0, 46.0);
    cairo_line_to(cr, 244.0, 108.0);
    cairo_close_path(cr);
    Ink(cr, Metal(pal, "plane", "plane_shade"));
    // The imp crew's badge: a purple face with horns.
    Polygon(cr, {211.0, 66.0, 214.0, 56.0, 218.0, 64.0});
    Polygon(cr, {225.0, 64.0, 229.0, 56.0, 231.0, 66.0});
    Ink(cr, Flat(pal("imp_horn"), pal("outline"), kThin));
    Circle(cr, 221.0, 73.0, 10.0);
    Ink(cr, Soft(pal("imp"), pal("imp_shade"), pal("outline"), 2.0));
    for (double x : {217.0, 225.0}) {
        Circle(cr, x, 72.0, 2.5);
        Fill(cr, pal("imp_eye"));
    }
}

void FuselageDetail(cairo_t* cr, const Palette& pal, bool hatchOpen) {
    cairo_save(cr);
    // The outline is laid a second time, now as a clip, so that the plain bar from x 0 to 256 is
    // trimmed to the curved nose and tail. cairo_clip uses up the path, so the rectangle starts a
    // fresh one.
    FuselagePath(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0.0, 150.0, 256.0, 7.0);  // livery stripe
    Fill(cr, pal("plane_stripe"));
    cairo_move_to(cr, 150.0, 108.0);  // panel seams
    cairo_line_to(cr, 150.0, 172.0);
    cairo_move_to(cr, 96.0, 108.0);
    cairo_line_to(cr, 96.0, 172.0);
    Line(cr, pal("plane_shade"), kThin);
    cairo_restore(cr);
    // The belly hatch the imps drop out of.
    RoundRect(cr, 52.0, 161.0, 46.0, 12.0, 3.0);
    if (hatchOpen) {
        Ink(cr, Flat(pal("imp_shade"), pal("outline"), 2.0));
    } else {
        Ink(cr, Metal(pal, "plane_shade", "plane_shade"));
        // Slanted bars start at x 60, 69, 78 and 87. The strict test leaves out 96, which would
        // crowd the hatch's right edge at 98.
        for (double x = 60.0; x < 96.0; x += 9.0) {
            cairo_move_to(cr, x, 164.0);
            cairo_line_to(cr, x - 4.0, 170.0);
        }
        Line(cr, pal("halo"), 2.5);
    }
    for (double x = 104.0; x <= 184.0; x += 20.0) {  // portholes
        Circle(cr, x, 134.0, 5.5);
        Window(cr, pal, "plane_window", 2.0);
    }
    Polygon(cr, {26.0, 128.0, 36.0, 113.0, 52.0, 110.0, 52.0, 128.0});  // cockpit
    Window(cr, pal, "plane_window", 2.5);
    Polygon(cr, {57.0, 110.0, 72.0, 110.0, 72.0, 128.0, 57.0, 128.0});
    Window(cr, pal, "plane_window", 2.5);
}

// Painted before the fuselage, whose belly at y 174 hides the top of the fairing ellipse (y 167 to
// 183) and leaves a shallow bulge with the wheels below it.
void Wheels(cairo_t* cr, const Palette& pal) {
    Ellipse(cr, 132.0, 175.0, 26.0, 8.0);
    Ink(cr, Metal(pal, "plane_shade", "plane_shade"));
    for (double x : {118.0, 146.0}) {
        Circle(cr, x, 183.0, 8.0);
        Ink(cr, Soft(pal("plane_prop"), pal("plane_prop"), pal("outline"), kLine));
        Circle(cr, x, 183.0, 3.0);
        Fill(cr, pal("plane"));
    }
}

// Seen from the side the spinning blades shorten and lengthen frame by frame.
void Propeller(cairo_t* cr, const Palette& pal, int frame) {
    constexpr double kHub = 78.0;
    constexpr double kAxis = 118.0;
    constexpr double kReach[] = {38.0, 16.0, 28.0};
    // An index into kReach, so frame must be 0, 1 or 2.
    const double reach = kReach[frame];
    for (double side : {-1.0, 1.0}) {
        // A blade starts 2 units from the axis and ends at reach + 6. With reach 38 the centre is
        // 23 out and the half-length 21, so it spans 2 to 44; with reach 16 it spans 2 to 22.
        Ellipse(cr, kHub - 2.0, kAxis + side * (reach / 2.0 + 4.0), 4.0, reach / 2.0 + 2.0);
        Ink(cr, Soft(pal("plane_prop"), pal("plane_prop"), pal("outline"), 2.0));
    }
    // Frame 1 has the shortest blades, 22 units against the ring's 40, so the ring keeps the full
    // sweep visible.
    if (frame == 1) {  // the blur of the blades going round
        Ellipse(cr, kHub - 2.0, kAxis, 6.0, 40.0);
        Line(cr, pal("white"), 2.0);
    }
    Ellipse(cr, kHub + 2.0, kAxis, 9.0, 8.0);  // spinner
    Ink(cr, Soft(pal("plane_stripe"), pal("ship_stripe"), pal("outline"), 2.0));
}

// Layered front to back in reverse: wing, then engine, then the ring at the engine's front end.
// The propeller must come after this, because its spinner (x 71 to 89) overlaps the engine's nose
// at x 84.
void EngineAndWing(cairo_t* cr, const Palette& pal) {
    Ellipse(cr, 132.0, 104.0, 62.0, 6.5);
    Ink(cr, Metal(pal, "plane_shade", "plane_shade"));
    Ellipse(cr, 116.0, 119.0, 32.0, 12.0);
    Ink(cr, Metal(pal, "plane", "plane_shade"));
    Ellipse(cr, 88.0, 118.0, 5.0, 11.0);  // cowling ring
    Ink(cr, Metal(pal, "plane_shade", "plane_shade"));
    Ellipse(cr, 226.0, 104.0, 25.0, 5.0);  // tailplane
    Ink(cr, Metal(pal, "plane_shade", "plane_shade"));
}

// --- Battleship ----------------------------------------------------------------------------

void HullPath(cairo_t* cr, double extraBelow) {
    // extraBelow lowers just the flat bottom edge: 4 puts it at y 292 instead of 288, while the
    // deck line and the control points of the bow stay where they are.
    cairo_move_to(cr, 4.0, 184.0);
    cairo_curve_to(cr, 60.0, 192.0, 120.0, 195.0, 298.0, 193.0);
    cairo_line_to(cr, 296.0, 288.0 + extraBelow);
    cairo_line_to(cr, 40.0, 288.0 + extraBelow);
    cairo_curve_to(cr, 24.0, 256.0, 10.0, 220.0, 4.0, 184.0);
    cairo_close_path(cr);
}

// x and y mark the inner end of the barrel, which runs left for length units: the bow gun at x 34
// with length 22 ends at 12. The round mount is painted afterwards to hide that inner end.
void Gun(cairo_t* cr, const Palette& pal, double x, double y, double length) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - length, y);
    Band(cr, pal("ship_deck"), pal("outline"), 4.5, 1.5);
    Circle(cr, x + 2.0, y, 6.0);
    Ink(cr, Metal(pal, "ship_hull", "ship_deck"));
}

void Hull(cairo_t* cr, const Palette& pal) {
    HullPath(cr, 4.0);
    Ink(cr, Metal(pal, "ship_hull", "ship_deck"));
    // The waterline paint and the deck edge are drawn straight across from x 0 to 300 and rely on
    // this clip to follow the bow and stern. It is lifted again before the portholes and guns.
    cairo_save(cr);
    HullPath(cr, 4.0);
    cairo_clip(cr);
    cairo_rectangle(cr, 0.0, 266.0, 300.0, 30.0);  // the red boot-topping at the waterline
    Fill(cr, pal("ship_stripe"));
    cairo_move_to(cr, 0.0, 266.0);
    cairo_line_to(cr, 300.0, 266.0);
    Line(cr, pal("outline"), 2.0);
    cairo_move_to(cr, 0.0, 191.0);
    // Follows the top curve of HullPath 7 units lower (184, 192, 195, 193 become 191, 199, 202,
    // 200), so a change to one curve needs the same change in the other.
    cairo_curve_to(cr, 60.0, 199.0, 120.0, 202.0, 300.0, 200.0);  // deck edge
    Line(cr, pal("ship_deck"), 5.0);
    cairo_restore(cr);
    // Gives twelve portholes. The last is at 268, as the next step would pass the limit of 280.
    for (double x = 70.0; x <= 280.0; x += 18.0) {
        Circle(cr, x, 230.0, 4.0);
        Window(cr, pal, "ship_window", 2.0);
    }
    Circle(cr, 30.0, 212.0, 5.0);  // hawse pipe for the anchor
    Ink(cr, Flat(pal("ship_dark"), pal("outline"), 2.0));
    for (double x : {58.0, 94.0, 130.0}) Gun(cr, pal, x, 207.0, 14.0);  // casemate guns
}

void Deckhouse(cairo_t* cr, const Palette& pal) {
    // The box reaches down to y 196, below the hull's top edge here, so that the hull, painted
    // later, covers its foot.
    RoundRect(cr, 96.0, 150.0, 176.0, 46.0, 5.0);
    Ink(cr, Metal(pal, "ship_hull", "ship_deck"));
    // The row starts at 160 to stay clear of the turret's ring, which spans x 81 to 153.
    for (double x = 160.0; x <= 256.0; x += 16.0) {
        RoundRect(cr, x, 162.0, 9.0, 8.0, 2.0);
        Window(cr, pal, "ship_window", 2.0);
    }
    Ellipse(cr, 117.0, 189.0, 36.0, 7.0);  // the turret's ring on the foredeck
    Ink(cr, Metal(pal, "ship_deck", "ship_dark"));
    RoundRect(cr, 30.0, 176.0, 30.0, 14.0, 4.0);  // bow gun
    Ink(cr, Metal(pal, "ship_hull", "ship_deck"));
    Gun(cr, pal, 34.0, 181.0, 22.0);
}

// The bridge rises in steps, the top one reaching forward over the turret; the captain keeps
// watch on its roof.
void Bridge(cairo_t* cr, const Palette& pal) {
    // The bottom at y 156 overlaps the deckhouse roof at 150, so the two blocks join without a
    // gap.
    RoundRect(cr, 110.0, 112.0, 84.0, 44.0, 4.0);
    Ink(cr, Metal(pal, "ship_hull", "ship_deck"));
    Polygon(cr, {80.0, 84.0, 184.0, 84.0, 184.0, 114.0, 118.0, 114.0});
    Ink(cr, Metal(pal, "ship_hull", "ship_deck"));
    cairo_move_to(cr, 70.0, 82.0);  // bracing under the overhang
    cairo_line_to(cr, 118.0, 150.0);
    Band(cr, pal("ship_deck"), pal("outline"), 4.0, 1.5);
    // Comes after the brace so that it covers the brace's upper end at y 82.
    RoundRect(cr, 40.0, 28.0, 140.0, 56.0, 6.0);
    Ink(cr, Metal(pal, "ship_hull", "ship_deck"));
    for (double x = 50.0; x <= 160.0; x += 18.0) {
        RoundRect(cr, x, 40.0, 13.0, 14.0, 3.0);
        Window(cr, pal, "ship_window", 2.0);
    }
    cairo_rectangle(cr, 40.0, 62.0, 140.0, 5.0);
    Fill(cr, pal("ship_stripe"));
    // Thirteen posts, the last exactly at 176 where the rail ends, since 132 is 12 times 11. A new
    // spacing should still divide 132. Posts and rail form one path, stroked once below.
    for (double x = 44.0; x <= 176.0; x += 11.0) {  // roof railing
        cairo_move_to(cr, x, 27.0);
        cairo_line_to(cr, x, 19.0);
    }
    cairo_move_to(cr, 44.0, 19.0);
    cairo_line_to(cr, 176.0, 19.0);
    Line(cr, pal("ship_dark"), 2.0);
}

void FunnelAndMasts(cairo_t* cr, const Palette& pal) {
    for (const double x : {160.0, 262.0}) {
        // The mast at 160 rises to y 2 and the one at 262 only to y 60. Bridge is painted later
        // and hides the taller one from its roof at y 28 downwards.
        const double top = x < 200.0 ? 2.0 : 60.0;
        cairo_move_to(cr, x, 150.0);
        cairo_line_to(cr, x, top);
        cairo_move_to(cr, x - 12.0, top + 14.0);
        cairo_line_to(cr, x + 12.0, top + 14.0);
        Band(cr, pal("ship_deck"), pal("outline"), 3.0, 1.5);
    }
    Polygon(cr, {200.0, 152.0, 206.0, 72.0, 240.0, 72.0, 240.0, 152.0});
    Ink(cr, Metal(pal, "ship_hull", "ship_deck"));
    cairo_rectangle(cr, 206.0, 82.0, 34.0, 8.0);
    Fill(cr, pal("ship_stripe"));
    Polygon(cr, {204.0, 66.0, 244.0, 66.0, 242.0, 76.0, 205.0, 76.0});
    Ink(cr, Metal(pal, "ship_dark", "ship_dark"));
}

void AftTurret(cairo_t* cr, const Palette& pal) {
    // Points aft, to the right, unlike the other guns. The turret goes over the barrel's inner
    // end, and the deckhouse, which reaches x 272, then overlaps the turret's left side.
    cairo_move_to(cr, 270.0, 168.0);
    cairo_line_to(cr, 300.0, 160.0);
    Band(cr, pal("ship_deck"), pal("outline"), 6.0, 1.5);
    Polygon(cr, {246.0, 192.0, 248.0, 166.0, 262.0, 158.0, 284.0, 160.0, 288.0, 192.0});
    Ink(cr, Metal(pal, "ship_hull", "ship_deck"));
}

// One waterline strip: the hull's red bottom standing in churning foam over the sea.
void Waterline(cairo_t* cr, const Palette& pal, int phase) {
    constexpr double kStep = 18.0;
    // Each phase slides the foam left by a third of a step: the first puff sits at x 30, 24, then
    // 18. A fourth phase would move it a whole step, back onto the same spacing, so the cycle
    // joins up.
    const double shift = phase * kStep / 3.0;
    // Starts at x 40, level with the corner of the hull's bottom edge, and above y 0, so that the
    // 3-wide top outline stays off the strip instead of drawing a line between ship and strip.
    cairo_move_to(cr, 40.0, -2.0);
    cairo_line_to(cr, 300.0, -2.0);
    cairo_line_to(cr, 300.0, 30.0);
    cairo_line_to(cr, 50.0, 30.0);
    cairo_close_path(cr);
    Ink(cr, Look{pal("ship_stripe"), Mix(pal("ship_stripe"), pal("outline"), 0.3),
                 pal("ship_stripe"), pal("outline"), kBold});
    // The sea covers the red from y 26 down. The foam puffs are centred near that height and break
    // up the straight join.
    cairo_rectangle(cr, 26.0, 26.0, 280.0, 30.0);
    Ink(cr, Soft(pal("sea"), pal("sea_deep"), pal("outline"), 0.0));
    std::vector<Puff> foam;
    int n = 0;
    for (double x = 30.0 - shift; x < 310.0; x += kStep, ++n) {
        const double lift = std::sin((x + shift * 2.0) * 0.21) * 2.5;
        // The remainder runs 0, 2, 4, 1, 3 for phase 0, giving sizes 6.5, 8.9, 11.3, 7.7 and 10.1
        // before it repeats. phase * 3 starts the same cycle at another place, so the puffs change
        // size as well as position.
        const double size = 6.5 + 1.2 * ((n * 7 + phase * 3) % 5);  // uneven, like real foam
        foam.push_back({x, 26.0 + lift, size});
    }
    const double bow = 1.0 + 0.15 * phase;  // the bow wave heaves as the strips cycle
    // Over the three phases this puff climbs from y 20 to 18 to 16 while its size grows from 11 to
    // 12.65 to 14.3.
    foam.push_back({36.0, 20.0 - phase * 2.0, 11.0 * bow});
    foam.push_back({22.0, 28.0, 9.0});
    InkPuffs(cr, foam, Look{pal("foam"), pal("splash"), pal("white"), pal("splash_line"), 2.0});
    // The ripples start at x 60, 72 and 84, drifting right while the foam above drifts left.
    for (double x = 60.0 + shift * 2.0; x < 300.0; x += 40.0) {  // ripples under the foam
        cairo_move_to(cr, x, 42.0);
        cairo_line_to(cr, x + 16.0, 42.0);
    }
    Line(cr, pal("foam"), 2.0);
}

// --- Turret ----------------------------------------------------------------------------------

struct Point {
    double x;
    double y;
};
// Shared by Barrel and the mantlet in DrawTurret, so the barrel keeps its root under the mantlet
// if this point moves.
constexpr Point kPivot{64.0, 58.0};
// One barrel tip per frame, 0 to 3, raising the gun from about 3 to 25, 50 and 75 degrees above
// level. A tip must not coincide with kPivot, because Barrel divides by the distance between them.
constexpr Point kMuzzles[] = {{10.0, 55.0}, {15.0, 35.0}, {25.0, 12.0}, {48.0, 0.0}};

void Barrel(cairo_t* cr, const Palette& pal, Point muzzle) {
    constexpr double kWidth = 10.0;
    constexpr double kRing = 6.0;
    const double dx = muzzle.x - kPivot.x;
    const double dy = muzzle.y - kPivot.y;
    const double len = std::hypot(dx, dy);
    const double ux = dx / len;
    const double uy = dy / len;
    // Ends pulled in so the round caps finish exactly at the muzzle.
    const double tipX = muzzle.x - ux * (kWidth / 2.0 + 1.0);
    const double tipY = muzzle.y - uy * (kWidth / 2.0 + 1.0);
    // In frame 0 the muzzle at (10, 55) gives a tip near (16.0, 55.3): half the width plus 1 makes
    // 6 units back along the barrel.
    cairo_move_to(cr, kPivot.x, kPivot.y);
    cairo_line_to(cr, tipX, tipY);
    Band(cr, pal("ship_deck"), pal("outline"), kWidth, 1.5);
    cairo_move_to(cr, tipX - ux * kRing, tipY - uy * kRing);
    cairo_line_to(cr, tipX + ux * 0.5, tipY + uy * 0.5);
    Band(cr, pal("ship_hull"), pal("outline"), kWidth + 2.0, 1.0);
    // (-uy, ux) is the barrel's direction turned a quarter, so the glint lies 2 units to one side:
    // the upper side when the gun is level, the right-hand side when it is nearly upright. It
    // starts 10 units out, just clear of the mantlet's radius of 9.
    cairo_move_to(cr, kPivot.x + ux * 10.0 - uy * 2.0, kPivot.y + uy * 10.0 + ux * 2.0);
    cairo_line_to(cr, tipX - ux * 9.0 - uy * 2.0, tipY - uy * 9.0 + ux * 2.0);
    Line(cr, pal("ship_hull"), 1.5);  // a glint along the barrel
}

// --- Captain ---------------------------------------------------------------------------------

constexpr double kCapX = 50.0;
constexpr double kCapY = 14.0;

void Legs(cairo_t* cr, const Palette& pal) {
    for (double x : {42.0, 56.0}) {
        RoundRect(cr, x - 5.5, 70.0, 11.0, 24.0, 3.0);
        Ink(cr, Soft(pal("captain_uniform"), pal("captain_uniform"), pal("outline"), 2.0));
        // Set 3 units left of the leg so the toes point the way he faces.
        Ellipse(cr, x - 3.0, 95.0, 8.0, 3.5);
        Ink(cr, Soft(pal("captain_shoe"), pal("captain_shoe"), pal("outline"), 2.0));
    }
}

void Jacket(cairo_t* cr, const Palette& pal) {
    cairo_move_to(cr, 34.0, 50.0);
    cairo_curve_to(cr, 44.0, 45.0, 58.0, 45.0, 66.0, 50.0);
    cairo_line_to(cr, 70.0, 80.0);
    cairo_line_to(cr, 30.0, 80.0);
    cairo_close_path(cr);
    Ink(cr, Look{pal("captain_uniform"), pal("captain_uniform"), pal("captain_uniform_lit"),
                 pal("outline"), kLine});
    cairo_rectangle(cr, 31.0, 70.0, 38.0, 4.0);  // belt
    Fill(cr, pal("captain_cap_shade"));
    for (double y : {56.0, 63.0}) {
        // The columns centre on x 46.5, left of the jacket's middle at 50, which turns his chest
        // toward the left.
        for (double x : {42.0, 51.0}) {
            Circle(cr, x, y, 1.8);
            Fill(cr, pal("captain_gold"));
        }
    }
    for (double x : {33.0, 67.0}) {  // epaulettes
        Ellipse(cr, x, 50.0, 6.5, 3.0);
        Ink(cr, Flat(pal("captain_gold"), pal("outline"), kThin));
    }
}

// A single straight band with no elbow. Whether the arm passes behind or before the body depends
// on the caller drawing it ahead of Jacket or after it.
void Arm(cairo_t* cr, const Palette& pal, Point from, Point to) {
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    Band(cr, pal("captain_uniform_lit"), pal("outline"), 7.0, 1.5);
    Circle(cr, to.x, to.y, 4.5);  // white glove
    Ink(cr, Soft(pal("captain_cap"), pal("captain_cap_shade"), pal("outline"), kThin));
}

void CaptainHead(cairo_t* cr, const Palette& pal, bool struck) {
    Circle(cr, 63.0, 33.0, 3.5);  // ear
    Ink(cr, Soft(pal("captain_face"), pal("captain_face_shade"), pal("outline"), kThin));
    Circle(cr, 50.0, 32.0, 16.0);
    Ink(cr, Soft(pal("captain_face"), pal("captain_face_shade"), pal("outline"), kLine));
    if (struck) {  // eyes screwed shut
        // Two chevrons with their points toward each other, gathered in one path and stroked
        // together.
        cairo_move_to(cr, 38.0, 27.0);
        cairo_line_to(cr, 43.0, 30.0);
        cairo_line_to(cr, 38.0, 33.0);
        cairo_move_to(cr, 55.0, 27.0);
        cairo_line_to(cr, 50.0, 30.0);
        cairo_line_to(cr, 55.0, 33.0);
        Line(cr, pal("eye"), 2.2);
    } else {
        for (double x : {41.0, 53.0}) {
            Ellipse(cr, x, 32.0, 1.9, 2.5);
            Fill(cr, pal("eye"));
        }
        cairo_move_to(cr, 36.0, 25.0);  // stern brows, bushy and low
        cairo_line_to(cr, 45.0, 28.0);
        cairo_move_to(cr, 49.0, 28.0);
        cairo_line_to(cr, 59.0, 25.0);
        Line(cr, pal("captain_brow"), 3.5);
    }
    Circle(cr, 35.5, 36.0, 3.6);  // nose
    Ink(cr, Soft(pal("captain_face"), pal("captain_face_shade"), pal("outline"), kThin));
    cairo_move_to(cr, 27.0, 44.0);  // a proud moustache
    QuadTo(cr, 36.0, 37.0, 48.0, 44.0);
    Band(cr, pal("captain_brow"), pal("outline"), 4.5, 1.3);
    if (struck) {
        Ellipse(cr, 41.0, 49.0, 3.0, 2.4);  // a yelp
        Ink(cr, Flat(pal("mouth"), pal("outline"), 1.2));
    }
}

void Cap(cairo_t* cr, const Palette& pal) {
    // Every part is placed from kCapX and kCapY, so the cap moves as one piece. The peak comes
    // last to overlap the front of the band.
    Ellipse(cr, kCapX + 1.0, kCapY - 3.0, 21.0, 7.5);  // crown
    Ink(cr, Soft(pal("captain_cap"), pal("captain_cap_shade"), pal("outline"), kLine));
    RoundRect(cr, kCapX - 16.0, kCapY - 1.0, 33.0, 8.0, 2.0);  // band
    Ink(cr, Soft(pal("captain_uniform"), pal("captain_uniform"), pal("outline"), 2.0));
    Circle(cr, kCapX - 6.0, kCapY + 2.0, 3.2);  // badge
    Ink(cr, Flat(pal("captain_gold"), pal("outline"), 1.2));
    cairo_move_to(cr, kCapX - 16.0, kCapY + 6.0);  // peak, jutting forward
    QuadTo(cr, kCapX - 26.0, kCapY + 7.0, kCapX - 28.0, kCapY + 11.0);
    QuadTo(cr, kCapX - 18.0, kCapY + 12.0, kCapX - 6.0, kCapY + 8.0);
    cairo_close_path(cr);
    Ink(cr, Soft(pal("captain_shoe"), pal("captain_shoe"), pal("outline"), 2.0));
}

void SweatDrops(cairo_t* cr, const Palette& pal) {
    for (const Point p : {Point{70.0, 20.0}, Point{76.0, 32.0}}) {
        // Each drop has its point 5 above p and its round end near 3 below. Both sit to the right
        // of the head, whose edge is at x 66.
        cairo_move_to(cr, p.x, p.y - 5.0);
        QuadTo(cr, p.x + 4.0, p.y, p.x, p.y + 3.0);
        QuadTo(cr, p.x - 4.0, p.y, p.x, p.y - 5.0);
        cairo_close_path(cr);
        Ink(cr, Flat(pal("tear"), pal("outline"), 1.2));
    }
}

}  // namespace

// frame is 0 to 2 and sets the propeller; frame 2 also opens the hatch. The downward shift is
// still on cr at return, so later drawing inherits it unless the caller saves and restores.
void DrawTransport(cairo_t* cr, const Art& art, int frame) {
    constexpr double kDrop = 8.0;  // centres the plane on the frame's middle
    const Palette& pal = art.pal;
    cairo_translate(cr, 0.0, kDrop);
    TailFin(cr, pal);
    Wheels(cr, pal);
    FuselagePath(cr);
    Ink(cr, Metal(pal, "plane", "plane_shade"));
    FuselageDetail(cr, pal, frame == 2);
    EngineAndWing(cr, pal);
    Propeller(cr, pal, frame);
}

void DrawBattleship(cairo_t* cr, const Art& art, int part) {
    const Palette& pal = art.pal;
    // Part 0 is the ship itself; parts 1 to 3 are the waterline strips for phases 0 to 2.
    if (part > 0) {
        Waterline(cr, pal, part - 1);
        return;
    }
    // Back to front: the hull goes last because its top edge has to cover the feet of everything
    // standing on deck.
    FunnelAndMasts(cr, pal);
    AftTurret(cr, pal);
    Deckhouse(cr, pal);
    Bridge(cr, pal);
    Hull(cr, pal);
}

void DrawTurret(cairo_t* cr, const Art& art, int frame) {
    const Palette& pal = art.pal;
    Polygon(cr, {40.0, 79.0, 46.0, 50.0, 58.0, 41.0, 90.0, 40.0, 98.0, 50.0, 98.0, 79.0});
    Ink(cr, Metal(pal, "ship_hull", "ship_deck"));
    cairo_rectangle(cr, 44.0, 64.0, 54.0, 6.0);
    Fill(cr, pal("ship_stripe"));
    RoundRect(cr, 78.0, 47.0, 13.0, 5.0, 2.0);  // sighting slit
    Ink(cr, Flat(pal("ship_window"), pal("outline"), 1.5));
    Ellipse(cr, 70.0, 77.0, 31.0, 3.5);
    Ink(cr, Metal(pal, "ship_deck", "ship_dark"));
    // The barrel lies over the turret's face, and the mantlet then hides its root, so this order
    // matters. frame must be 0 to 3.
    Barrel(cr, pal, kMuzzles[frame]);
    Circle(cr, kPivot.x, kPivot.y, 9.0);  // mantlet
    Ink(cr, Metal(pal, "ship_hull", "ship_deck"));
}

// Frame 0 stands at ease, 1 points and 2 is struck. Arms are drawn only for these three values.
void DrawCaptain(cairo_t* cr, const Art& art, int frame) {
    const Palette& pal = art.pal;
    const bool struck = frame == 2;
    Legs(cr, pal);
    if (frame == 0) Arm(cr, pal, Point{64.0, 54.0}, Point{66.0, 70.0});  // hand behind his back
    // Both raised arms go under the jacket, which hides where they join the shoulders.
    if (struck) {
        Arm(cr, pal, Point{64.0, 54.0}, Point{80.0, 40.0});
        Arm(cr, pal, Point{36.0, 54.0}, Point{20.0, 40.0});
    }
    Jacket(cr, pal);
    if (frame == 0) Arm(cr, pal, Point{36.0, 54.0}, Point{38.0, 72.0});
    if (frame == 1) {  // pointing his men forward
        Arm(cr, pal, Point{64.0, 54.0}, Point{66.0, 70.0});
        Arm(cr, pal, Point{36.0, 54.0}, Point{14.0, 46.0});
    }
    // Keeps the head's small lift in frame 1 and the cap's movement in frame 2 away from the sweat
    // drops, which use plain coordinates.
    cairo_save(cr);
    if (frame == 1) cairo_translate(cr, 0.0, -1.0);
    CaptainHead(cr, pal, struck);
    if (struck) {  // the cap jumps off his head
        cairo_translate(cr, 4.0, -6.0);
        cairo_rotate(cr, 0.18);
    }
    Cap(cr, pal);
    cairo_restore(cr);
    if (struck) SweatDrops(cr, pal);
}
