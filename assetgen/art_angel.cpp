// The angel ルミポ, flying right, and her companion ラブ助け.

#include <cmath>

#include "paint.h"
#include "pictures.h"

namespace {

// The angel is drawn in a roomy design space, then scaled into her frame about her near eye,
// which lands where her tears start. Small enough to sit beside a menu line as its cursor.
constexpr double kScale = 0.84;
constexpr double kEyeX = 78.5;  // the near eye, in design space
constexpr double kEyeY = 52.5;
constexpr double kFrameEyeX = 78.0;  // ...and in the frame
constexpr double kFrameEyeY = 54.0;

// Outlines keep the house weight on screen whatever the scale.
constexpr double kLine = 2.5 / kScale;
constexpr double kThin = 1.5 / kScale;

// The buddy is drawn at full size with the house weight.
constexpr double kBuddyLine = 2.5;

// The angel's design geometry: head, wing roots.
constexpr double kHeadX = 70.0;
constexpr double kHeadY = 45.0;
constexpr double kHeadR = 18.5;
constexpr double kHairR = 20.5;
constexpr double kWingX = 57.0;
constexpr double kWingY = 63.0;
constexpr double kWingSize = 0.92;  // her wings, against the shared wing shape

struct Pose {
    double wing;     // near wing angle in radians, up is positive
    double farWing;  // the far wing, a little behind and above it
    double flutter;  // -1..1: how ribbons, hair and skirt stream this frame
};
constexpr Pose kPoses[] = {{0.8, 0.85, -1.0}, {0.2, 0.65, 0.0}, {-0.42, 0.03, 1.0}};

void Wing(cairo_t* cr, const Palette& pal, double x, double y, double angle, bool far) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    const double size = kWingSize * (far ? 0.9 : 1.0);
    cairo_scale(cr, size, size);
    WingPath(cr);
    cairo_restore(cr);
    const Rgb base = far ? pal("wing_shade") : pal("wing");
    const Rgb shade = far ? Mix(pal("wing_shade"), pal("outline"), 0.2) : pal("wing_shade");
    Ink(cr, Look{base, shade, pal("white"), pal("outline"), kLine});
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, size, size);
    for (double reach : {-22.0, -34.0}) {  // feather quills
        cairo_move_to(cr, -4.0, -4.0);
        QuadTo(cr, reach * 0.5, -12.0, reach, -6.0 + reach * -0.05);
        Line(cr, shade, kThin / size);
    }
    cairo_restore(cr);
}

// A sash bow at the back of the waist, its tails streaming behind her.
void WaistRibbon(cairo_t* cr, const Palette& pal, double flutter) {
    const double f = flutter * 2.5;
    for (double drop : {0.0, 6.0}) {
        cairo_move_to(cr, 57.0, 71.0);
        cairo_curve_to(cr, 51.0, 67.0 + drop - f, 44.0, 74.0 + drop + f, 35.0, 69.0 + drop - f);
        Band(cr, pal("dress_shade"), pal("outline"), 4.0, kThin);
    }
    Ellipse(cr, 57.0, 71.0, 4.0, 3.5);
    Ink(cr, Soft(pal("dress"), pal("dress_shade"), pal("outline"), kThin));
}

// Legs trailing back from under the skirt, knees a little bent, as she glides.
void Legs(cairo_t* cr, const Palette& pal, double flutter) {
    struct Leg {
        double x0, y0, cx, cy, x1, y1;
    };
    const double f = flutter * 1.5;
    for (const Leg& l : {Leg{47, 81, 36, 88, 21, 84 + f}, Leg{54, 83, 43, 90, 28, 87 - f}}) {
        cairo_move_to(cr, l.x0, l.y0);
        QuadTo(cr, l.cx, l.cy, l.x1, l.y1);
        Band(cr, pal("frill"), pal("outline"), 5.0, kThin);
        Ellipse(cr, l.x1 - 2.5, l.y1, 4.5, 3.0);
        Ink(cr, Soft(pal("shoe"), pal("dress_shade"), pal("outline"), kThin));
    }
}

void Dress(cairo_t* cr, const Palette& pal, double flutter) {
    const double f = flutter * 1.5;
    // Petticoat frill peeping under the hem.
    cairo_move_to(cr, 37.0, 82.0 + f);
    Scallops(cr, {46.0, 87.0, 56.0, 89.0, 66.0, 88.0, 75.0, 84.0}, -2.0);
    cairo_line_to(cr, 68.0, 74.0);
    cairo_close_path(cr);
    Ink(cr, Soft(pal("frill"), pal("wing_shade"), pal("outline"), kLine));
    // Bodice and a bell of a skirt swept back by the wind.
    cairo_move_to(cr, 63.0, 61.0);
    cairo_curve_to(cr, 60.0, 65.0, 59.0, 68.0, 57.0, 71.0);
    cairo_curve_to(cr, 50.0, 73.0, 43.0, 76.0, 37.0, 80.0 + f);
    Scallops(cr, {46.0, 84.0, 56.0, 86.0, 66.0, 85.0, 75.0, 81.0}, -2.0);
    cairo_curve_to(cr, 76.0, 77.0, 75.0, 74.0, 73.0, 71.0);
    cairo_curve_to(cr, 76.0, 68.0, 77.0, 64.0, 75.0, 61.0);
    cairo_curve_to(cr, 71.0, 59.5, 66.0, 59.5, 63.0, 61.0);
    cairo_close_path(cr);
    Ink(cr, Soft(pal("dress"), pal("dress_shade"), pal("outline"), kLine));
    // A fold down the skirt and a little heart on the bodice.
    cairo_move_to(cr, 62.0, 74.0);
    QuadTo(cr, 57.0, 78.0, 53.0, 84.0);
    Line(cr, pal("dress_shade"), kThin);
    HeartPath(cr, 68.0, 66.0, 7.0);
    Ink(cr, Flat(pal("heart_light"), pal("dress_shade"), 1.0));
}

// An arm from the shoulder, bent at the elbow, to the hand.
void Arm(cairo_t* cr, const Palette& pal, double x0, double y0, double ex, double ey, double x1,
         double y1, bool far) {
    const Rgb skin = far ? pal("skin_shade") : pal("skin");
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, ex, ey, ex, ey, x1, y1);
    Band(cr, skin, pal("outline"), 5.0, kThin);
    if (!far) {
        Circle(cr, x0, y0, 5.5);  // puffed sleeve
        Ink(cr, Soft(pal("dress"), pal("dress_shade"), pal("outline"), kThin));
    }
    Circle(cr, x1, y1, 4.0);
    Ink(cr, Soft(skin, pal("skin_shade"), pal("outline"), kThin));
}

void BackHair(cairo_t* cr, const Palette& pal, double flutter) {
    const double f = flutter * 3.0;
    cairo_move_to(cr, 62.0, 27.0);
    cairo_curve_to(cr, 46.0, 26.0, 36.0, 34.0, 28.0, 38.0 + f);
    QuadTo(cr, 34.0, 42.0 + f, 30.0, 48.0 + f * 1.5);
    QuadTo(cr, 40.0, 47.0 + f, 42.0, 54.0 + f);
    cairo_curve_to(cr, 48.0, 56.0, 54.0, 60.0, 60.0, 58.0);
    cairo_close_path(cr);
    Ink(cr, Soft(pal("hair"), pal("hair_shade"), pal("outline"), kLine));
    cairo_move_to(cr, 52.0, 34.0);
    QuadTo(cr, 42.0, 38.0, 34.0, 40.0 + f);
    Line(cr, pal("hair_shade"), kThin);
}

void Face(cairo_t* cr, const Palette& pal) {
    Circle(cr, kHeadX, kHeadY, kHeadR);
    Ink(cr, Soft(pal("skin"), pal("skin_shade"), pal("outline"), kLine));
    struct Eye {
        double x, y, rx, ry;
    };
    for (const Eye& e : {Eye{66.0, 52.0, 2.7, 4.4}, Eye{kEyeX, kEyeY, 3.2, 4.8}}) {
        Ellipse(cr, e.x, e.y, e.rx, e.ry);
        Fill(cr, pal("eye"));
        Circle(cr, e.x + 0.8, e.y - 1.8, 1.4);
        Fill(cr, pal("eye_shine"));
    }
    Ellipse(cr, 61.5, 58.5, 3.0, 1.8);
    Fill(cr, pal("blush"));
    Ellipse(cr, 84.0, 59.0, 3.2, 1.9);
    Fill(cr, pal("blush"));
    cairo_arc(cr, 73.0, 57.5, 2.8, 0.2 * kPi, 0.8 * kPi);
    Line(cr, pal("mouth"), kThin);
}

void FrontHair(cairo_t* cr, const Palette& pal) {
    constexpr double kFrom = 165.0 * kPi / 180.0;
    constexpr double kTo = 352.0 * kPi / 180.0;
    cairo_new_sub_path(cr);
    cairo_arc(cr, kHeadX, kHeadY, kHairR, kFrom, kTo);
    Scallops(cr, {83.0, 40.0, 75.0, 41.0, 67.0, 39.0, 59.0, 43.0, 52.0, 52.0}, 2.5);
    cairo_close_path(cr);
    Ink(cr, Soft(pal("hair"), pal("hair_shade"), pal("outline"), kLine));
    cairo_move_to(cr, 62.0, 30.0);  // a shine on the hair
    QuadTo(cr, 68.0, 27.0, 75.0, 28.0);
    Line(cr, Lighter(pal("hair"), 0.6), 2.0 / kScale);
}

void HairBow(cairo_t* cr, const Palette& pal, double flutter) {
    const Look bow = Soft(pal("dress"), pal("dress_shade"), pal("outline"), kThin);
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, 52.0, 33.0);
        cairo_rotate(cr, side * 0.9 + flutter * 0.1);
        Ellipse(cr, 0.0, -6.0, 4.0, 6.5);
        Ink(cr, bow);
        cairo_restore(cr);
    }
    Circle(cr, 52.0, 33.0, 3.0);
    Ink(cr, bow);
}

void Halo(cairo_t* cr, const Palette& pal) { HaloRing(cr, pal, 69.0, 17.0, 13.0, 4.2); }

// The companion's little wing, root at the origin, reaching up and back.
void BuddyWing(cairo_t* cr, const Palette& pal, double x, double y, double angle, bool far) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, far ? 0.55 : 0.5, far ? 0.55 : 0.5);
    WingPath(cr);
    const Rgb base = far ? pal("buddy_accent_shade") : pal("buddy_accent");
    cairo_restore(cr);
    Ink(cr, Look{base, pal("buddy_accent_shade"), Lighter(base, 0.5), pal("outline"), 2.0});
}

}  // namespace

void WingPath(cairo_t* cr) {
    cairo_move_to(cr, 5.0, -6.0);
    cairo_curve_to(cr, -4.0, -25.0, -32.0, -33.0, -53.0, -21.0);
    QuadTo(cr, -55.0, -17.0, -50.0, -14.0);
    Scallops(cr, {-43.0, -5.0, -33.0, 1.0, -22.0, 6.0, -10.0, 8.0, 4.0, 6.0}, -2.2);
    cairo_close_path(cr);
}

void HaloRing(cairo_t* cr, const Palette& pal, double cx, double cy, double rx, double ry) {
    Ellipse(cr, cx, cy, rx, ry);
    Band(cr, pal("halo"), pal("outline"), 3.5, 1.5);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0.0, 0.0, 1.0, 1.1 * kPi, 1.5 * kPi);
    cairo_restore(cr);
    Line(cr, pal("halo_light"), 1.5);
}

void DrawAngel(cairo_t* cr, const Art& art, int frame) {
    const Palette& pal = art.pal;
    const Pose& pose = kPoses[frame];
    cairo_save(cr);
    cairo_translate(cr, kFrameEyeX, kFrameEyeY);
    cairo_scale(cr, kScale, kScale);
    cairo_translate(cr, -kEyeX, -kEyeY);
    Wing(cr, pal, kWingX + 2.0, kWingY - 9.0, pose.farWing, true);
    BackHair(cr, pal, pose.flutter);
    Arm(cr, pal, 68.0, 64.0, 84.0, 68.0, 90.0, 62.0, true);
    Wing(cr, pal, kWingX, kWingY, pose.wing, false);
    WaistRibbon(cr, pal, pose.flutter);
    Legs(cr, pal, pose.flutter);
    Dress(cr, pal, pose.flutter);
    Face(cr, pal);
    FrontHair(cr, pal);
    HairBow(cr, pal, pose.flutter);
    Halo(cr, pal);
    // The near arm is raised before her face, a heart ready to leave her hand.
    Arm(cr, pal, 72.0, 67.0, 92.0, 69.0, 91.5, 41.0, false);
    cairo_restore(cr);
}

void DrawBuddy(cairo_t* cr, const Art& art, int frame) {
    const Palette& pal = art.pal;
    const double wing = frame == 0 ? 0.75 : -0.35;
    const double bob = frame == 0 ? -1.0 : 1.0;
    cairo_translate(cr, 0.0, bob);
    BuddyWing(cr, pal, 46.0, 40.0, wing + 0.45, true);
    // A heart for a tail.
    cairo_save(cr);
    cairo_translate(cr, 20.0, 58.0);
    cairo_rotate(cr, 1.2);
    HeartPath(cr, 0.0, 0.0, 16.0);
    cairo_restore(cr);
    Ink(cr, Soft(pal("buddy_accent"), pal("buddy_accent_shade"), pal("outline"), 2.0));
    // Crest feathers.
    for (double a : {-0.5, 0.0, 0.5}) {
        cairo_move_to(cr, 48.0, 30.0);
        QuadTo(cr, 48.0 + a * 10.0, 20.0, 44.0 + a * 16.0, 16.0 + std::abs(a) * 6.0);
        Band(cr, pal("buddy_accent"), pal("outline"), 3.5, 1.5);
    }
    Circle(cr, 48.0, 50.0, 24.0);
    Ink(cr, Soft(pal("buddy"), pal("buddy_shade"), pal("outline"), kBuddyLine));
    Ellipse(cr, 54.0, 60.0, 12.0, 10.0);
    Fill(cr, Lighter(pal("buddy"), 0.55));
    HeartPath(cr, 55.0, 60.0, 10.0);
    Ink(cr, Flat(pal("buddy_accent"), pal("outline"), 1.2));
    // Eye, blush and beak, all looking ahead to the right.
    Ellipse(cr, 60.0, 44.0, 3.8, 5.2);
    Fill(cr, pal("eye"));
    Circle(cr, 61.2, 42.0, 1.6);
    Fill(cr, pal("eye_shine"));
    Ellipse(cr, 64.0, 54.0, 3.5, 2.0);
    Fill(cr, pal("blush"));
    Polygon(cr, {70.0, 45.0, 81.0, 49.0, 70.0, 53.0});
    Ink(cr, Soft(pal("beak"), pal("hair_shade"), pal("outline"), 2.0));
    BuddyWing(cr, pal, 36.0, 58.0, wing, false);
}
