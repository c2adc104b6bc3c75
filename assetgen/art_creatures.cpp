// The grumpy imp ざこ (faces left) and what a heart turns it into: the plush ヌイヌイ.

#include <cmath>

#include "paint.h"
#include "pictures.h"

namespace {

// Draws a horned, bat-winged imp in two flapping poses and a round plush toy in a resting and a
// bouncing pose. DrawImp and DrawNuinui turn the frame number into a pose, then paint limbs first
// and the body over them, so that the body hides every joint. Faces go on after the body. The
// helpers take positions, angles or offsets from the pose and keep no state, so a new pose means
// changing the numbers in the two Draw functions.
constexpr double kLine = 2.5;
constexpr double kThin = 1.5;

// A bat wing, root at the origin, reaching up and to the right.
void BatWing(cairo_t* cr, const Palette& pal, double x, double y, double angle, bool far) {
    // The path outlives cairo_restore, so the wing is shaped in turned coordinates but inked in
    // upright ones. A positive angle lowers it: the tip of the near wing goes from about (82, 11)
    // at -0.35 to (100, 47) at 0.75.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -2.0, 4.0);
    cairo_curve_to(cr, 6.0, -10.0, 18.0, -20.0, 30.0, -24.0);
    Scallops(cr, {28.0, -12.0, 24.0, -3.0, 16.0, 4.0, 4.0, 8.0}, 2.5);
    cairo_close_path(cr);
    cairo_restore(cr);
    const Rgb base = far ? pal("imp_shade") : pal("imp_wing");
    Ink(cr, Look{base, pal("imp_shade"), Lighter(base, 0.3), pal("outline"), kLine});
}

// swish is added to both the tail's end and the spade, so they stay 4 units apart and move
// together.
void ImpTail(cairo_t* cr, const Palette& pal, double swish) {
    cairo_move_to(cr, 64.0, 64.0);
    cairo_curve_to(cr, 78.0, 72.0, 86.0, 66.0, 84.0, 54.0 + swish);
    Band(cr, pal("imp_shade"), pal("outline"), 3.5, 1.5);
    cairo_save(cr);  // spade tip
    cairo_translate(cr, 84.0, 50.0 + swish);
    cairo_rotate(cr, kPi);
    HeartPath(cr, 0.0, 0.0, 11.0);
    cairo_restore(cr);
    Ink(cr, Soft(pal("imp_wing"), pal("imp_shade"), pal("outline"), kThin));
}

// lean moves the tip sideways and leaves the base alone. DrawImp passes -5 and 3, so the horns
// spread apart.
void Horn(cairo_t* cr, const Palette& pal, double x, double y, double lean) {
    cairo_move_to(cr, x - 6.0, y + 4.0);
    QuadTo(cr, x - 4.0 + lean * 0.5, y - 6.0, x + lean, y - 12.0);
    QuadTo(cr, x + 2.0, y - 4.0, x + 6.0, y + 3.0);
    cairo_close_path(cr);
    Ink(cr, Soft(pal("imp_horn"), pal("sand_shade"), pal("outline"), 2.0));
}

void ImpFace(cairo_t* cr, const Palette& pal) {
    for (double x : {34.0, 50.0}) {
        Ellipse(cr, x, 47.0, 5.5, 6.5);
        Ink(cr, Soft(pal("imp_eye"), pal("sand_shade"), pal("outline"), 2.0));
        Circle(cr, x - 2.2, 48.0, 2.6);  // looking ahead, to the left
        Fill(cr, pal("eye"));
    }
    // Scowling brows, low over the eyes toward the middle.
    cairo_move_to(cr, 27.0, 37.0);
    cairo_line_to(cr, 39.0, 41.5);
    cairo_move_to(cr, 45.0, 41.5);
    cairo_line_to(cr, 57.0, 36.0);
    Line(cr, pal("outline"), 3.5);
    // A sulky frown with one little fang.
    cairo_move_to(cr, 34.0, 62.0);
    QuadTo(cr, 41.0, 56.0, 48.0, 62.0);
    Line(cr, pal("outline"), 2.2);
    // Drawn after the frown so that the tooth covers the line it hangs from.
    Polygon(cr, {37.5, 60.0, 40.5, 59.2, 39.0, 63.5});
    Ink(cr, Flat(pal("white"), pal("outline"), 1.0));
}

// The plush's face: dot eyes, or happy shut arcs when it bounces.
void NuinuiFace(cairo_t* cr, const Palette& pal, double y, bool happy) {
    for (double x : {37.0, 59.0}) {
        if (happy) {
            // Angles grow clockwise on screen, so this sweeps over the top of the circle and gives
            // an upward arch.
            cairo_arc(cr, x, y + 2.0, 4.5, 1.15 * kPi, 1.85 * kPi);
            Line(cr, pal("eye"), 3.0);
        } else {
            Ellipse(cr, x, y, 3.5, 4.8);
            Fill(cr, pal("eye"));
            Circle(cr, x + 1.0, y - 2.0, 1.5);
            Fill(cr, pal("eye_shine"));
        }
        // Pushes each cheek outward from the middle at x 48: the eyes at 37 and 59 get cheeks at
        // 29 and 67.
        Ellipse(cr, x + (x < 48.0 ? -8.0 : 8.0), y + 9.0, 5.5, 3.2);
        Fill(cr, pal("nuinui_cheek"));
    }
    cairo_move_to(cr, 42.0, y + 8.0);  // a wide 'w' smile
    QuadTo(cr, 45.0, y + 13.0, 48.0, y + 9.0);
    QuadTo(cr, 51.0, y + 13.0, 54.0, y + 8.0);
    Line(cr, pal("mouth"), 2.2);
}

}  // namespace

void DrawImp(cairo_t* cr, const Art& art, int frame) {
    const Palette& pal = art.pal;
    // Frame 0 has the wings up; any other number gives the wings-down pose.
    const bool up = frame == 0;
    cairo_translate(cr, 0.0, up ? -1.0 : 1.5);
    BatWing(cr, pal, 58.0, 38.0, up ? -0.55 : 0.55, true);
    ImpTail(cr, pal, up ? 0.0 : 4.0);
    BatWing(cr, pal, 62.0, 44.0, up ? -0.35 : 0.75, false);
    Horn(cr, pal, 33.0, 32.0, -5.0);
    Horn(cr, pal, 57.0, 30.0, 3.0);
    for (double x : {38.0, 54.0}) {  // little feet
        Ellipse(cr, x, 73.0, 5.5, 4.0);
        Ink(cr, Soft(pal("imp_shade"), pal("imp_shade"), pal("outline"), 2.0));
    }
    Circle(cr, 46.0, 50.0, 24.0);
    Ink(cr, Soft(pal("imp"), pal("imp_shade"), pal("outline"), kLine));
    // The belly patch must come before ImpFace, as it reaches up to y 54 and would cover the
    // mouth.
    Ellipse(cr, 44.0, 61.0, 12.0, 7.0);
    Fill(cr, Mix(pal("imp"), pal("imp_wing"), 0.7));
    ImpFace(cr, pal);
    // The fist moves against the body's bob: 58 - 1 and 55 + 1.5 give 57 and 56.5, so it hardly
    // moves while the body does.
    Circle(cr, 22.0, up ? 58.0 : 55.0, 4.5);  // a balled fist
    Ink(cr, Soft(pal("imp_wing"), pal("imp_shade"), pal("outline"), 2.0));
}

void DrawNuinui(cairo_t* cr, const Art& art, int frame) {
    const Palette& pal = art.pal;
    const bool bounce = frame == 1;
    // Squash and stretch: 34 by 25.5 and 31 by 28 cover almost the same area, so the plush keeps
    // its bulk. The bottom, cy + ry, stays at about 80, which keeps the feet on the ground.
    const double rx = bounce ? 34.0 : 31.0;
    const double ry = bounce ? 25.5 : 28.0;
    const double cy = bounce ? 55.0 : 52.0;
    const Look plush = Soft(pal("nuinui"), pal("nuinui_shade"), pal("outline"), kLine);
    for (double side : {-1.0, 1.0}) {  // ears, then stubby arms waving on the bounce
        Circle(cr, 48.0 + side * 20.0, cy - ry + 4.0, 9.5);
        Ink(cr, plush);
        Circle(cr, 48.0 + side * 20.0, cy - ry + 4.0, 4.5);
        Fill(cr, pal("nuinui_cheek"));
        Ellipse(cr, 48.0 + side * (rx + 1.0), cy + (bounce ? -12.0 : 6.0), 7.0, 9.0);
        Ink(cr, plush);
        Ellipse(cr, 48.0 + side * 13.0, cy + ry - 1.0, 9.0, 6.0);  // feet
        Ink(cr, plush);
    }
    Ellipse(cr, 48.0, cy, rx, ry);
    Ink(cr, plush);
    NuinuiFace(cr, pal, cy - 4.0, bounce);
    HeartPath(cr, 48.0, cy + 15.0, 10.0);
    Ink(cr, Flat(pal("nuinui_cheek"), pal("outline"), 1.2));
}
