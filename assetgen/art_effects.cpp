// Small effects: hearts, the enemy bullet, smoke, bursts, twinkles, muzzle flashes, tears,
// water columns and the battleship's cannonball.

#include <algorithm>
#include <cmath>
#include <vector>

#include "paint.h"
#include "pictures.h"

namespace {

// Outline widths by weight: bold for the heart, the cannonball and the first frames of the burst,
// thin for small extras such as spray drops and muzzle flashes.
constexpr double kThinLine = 1.5;
constexpr double kLine = 2.5;
constexpr double kBoldLine = 3.0;

// A layered flame star: orange spikes, a yellow heart and a pale core.
void Flame(cairo_t* cr, const Palette& pal, double cx, double cy, double outer, int points,
           double turn, double width) {
    StarPath(cr, cx, cy, outer, outer * 0.58, points, turn);
    Ink(cr, Look{pal("fire"), pal("fire"), pal("fire_core"), pal("fire_line"), width});
    // Half a point's step of extra turn, 15 degrees when there are 12 points, sets the yellow
    // star's points between the orange ones. The three shapes are painted from largest to
    // smallest, because a later one covers what lies under it.
    StarPath(cr, cx, cy, outer * 0.66, outer * 0.4, points, turn + kPi / points);
    Ink(cr, Flat(pal("fire_core"), pal("fire_core"), 0.0));
    Circle(cr, cx, cy, outer * 0.25);
    Fill(cr, pal("fire_light"));
}

// A cloud of smoke puffs around (cx, cy) that spreads and breaks up as `age` goes 0 to 1:
// first one round mass, then puffs drifting apart with gaps between them, then a few
// scattered wisps.
void SmokeRing(cairo_t* cr, const Palette& pal, double cx, double cy, double size, double age,
               int lobes, double turn) {
    // Limits on `age` for the two optional groups of puffs. DrawSmoke passes 0, 0.2, 0.4, 0.6, 0.8
    // and 1, so its middle puff shows in frames 0 to 2 and the inner ring in frames 2 to 4. At age
    // 1 only the outer ring is left.
    constexpr double kCoreUntil = 0.55;
    constexpr double kInnerFrom = 0.35;
    constexpr double kInnerUntil = 0.95;
    // The ring widens while its puffs shrink, which is what opens the gaps. For DrawSmoke, `size`
    // goes from 16 to 28, so the reach grows from 7.2 to 22.4 while the puff radius drops from
    // 9.92 to 8.96.
    const double spread = size * (0.45 + 0.35 * age);
    const double r = size * (0.62 - 0.3 * age);
    std::vector<Puff> puffs;
    if (age < kCoreUntil) puffs.push_back({cx, cy, size * (0.6 - 0.35 * age)});
    // Adds `count` puffs at equal angles around the centre, on a circle squashed to 0.9 of its
    // height. Odd-numbered puffs get 0.82 of the radius so that the ring looks uneven.
    const auto ring = [&](int count, double reach, double radius, double offset) {
        for (int i = 0; i < count; ++i) {
            const double a = turn + offset + 2.0 * kPi * i / count;
            const double wobble = (i % 2 == 0) ? 1.0 : 0.82;
            puffs.push_back({cx + reach * std::cos(a), cy + reach * std::sin(a) * 0.9,
                             radius * wobble});
        }
    };
    ring(lobes, spread, r, 0.0);
    // The halving is integer division: 5 lobes give 2 inner puffs and 7 give 3. The offset of 0.7
    // radians keeps them from lining up with the first puff of the outer ring.
    if (age >= kInnerFrom && age < kInnerUntil) ring(lobes / 2, spread * 0.4, r * 0.95, 0.7);
    const Rgb base = Lighter(pal("smoke"), 0.35 * age);
    InkPuffs(cr, puffs, Look{base, pal("smoke_shade"), Lighter(base, 0.5), pal("smoke_line"),
                             kLine});
}

}  // namespace

void DrawHeart(cairo_t* cr, const Art& art, int frame) {
    constexpr double kCentre = 32.0;
    const Palette& pal = art.pal;
    cairo_save(cr);
    // Moving the origin to the heart's centre before scaling makes the beat squeeze around that
    // centre; scaling first would also shift the heart.
    cairo_translate(cr, kCentre, kCentre + 1.0);
    if (frame == 1) cairo_scale(cr, 1.1, 0.92);  // the beat: wider and squatter
    HeartPath(cr, 0.0, 0.0, 46.0);
    Ink(cr, Look{pal("heart"), pal("heart_shade"), pal("heart_light"), pal("outline"), kBoldLine});
    Ellipse(cr, -10.0, -9.0, 5.5, 3.5);
    Fill(cr, pal("heart_light"));
    Circle(cr, -3.0, -12.0, 2.0);
    Fill(cr, pal("white"));
    // Back to plain picture coordinates, so the two twinkles of the beat are placed from the
    // corner and are not squashed with the heart.
    cairo_restore(cr);
    if (frame == 1) {
        TwinklePath(cr, 54.0, 10.0, 6.0, 7.0);
        Ink(cr, Flat(pal("sparkle_light"), pal("outline"), kThinLine));
        TwinklePath(cr, 9.0, 52.0, 4.5, 5.0);
        Ink(cr, Flat(pal("sparkle_light"), pal("outline"), kThinLine));
    }
}

void DrawBullet(cairo_t* cr, const Art& art, int frame) {
    constexpr double kCentre = 16.0;
    const Palette& pal = art.pal;
    // Eight points stand 45 degrees apart, so frame 1 turns the star by half a step, 22.5 degrees.
    // A whole step would look the same as frame 0.
    const double turn = frame * kPi / 8.0;
    StarPath(cr, kCentre, kCentre, 14.0, 9.5, 8, turn);
    Ink(cr, Look{pal("bullet"), pal("bullet_shade"), Lighter(pal("bullet"), 0.4), pal("outline"),
                 kLine});
    Circle(cr, kCentre, kCentre, frame == 0 ? 5.0 : 4.0);
    Ink(cr, Flat(pal("bullet_core"), pal("bullet_core"), 0.0));
    Circle(cr, kCentre - 1.5, kCentre - 1.5, 1.8);
    Fill(cr, pal("white"));
}

void DrawSmoke(cairo_t* cr, const Art& art, int frame) {
    constexpr double kCentre = 32.0;
    constexpr int kFrames = 6;
    // Dividing by one less than the frame count makes frame 5 reach exactly 1. The 1.0 also keeps
    // this from being an integer division, which would give 0 up to frame 4.
    const double age = frame / (kFrames - 1.0);
    SmokeRing(cr, art.pal, kCentre, kCentre, 16.0 + 12.0 * age, age, 5, 0.5 * frame);
}

void DrawBurst(cairo_t* cr, const Art& art, int frame) {
    constexpr double kCentre = 75.0;
    constexpr int kFireFrames = 3;
    constexpr int kFrames = 8;
    const Palette& pal = art.pal;
    if (frame < kFireFrames) {
        // The fireball's radius is 30, 48 and then 66, which leaves 9 units between its points and
        // the left and top edges, with the centre at 75.
        const double outer = 30.0 + 18.0 * frame;
        Flame(cr, pal, kCentre, kCentre, outer, 12, 0.2 * frame, kBoldLine);
        return;
    }
    // Smoke takes over at frame 3 and restarts the age there: frames 3 to 7 give 0, 0.25, 0.5,
    // 0.75 and 1.
    const double age = (frame - kFireFrames) / (kFrames - kFireFrames - 1.0);
    SmokeRing(cr, pal, kCentre, kCentre, 40.0 + 16.0 * age, age, 7, 0.3 * frame);
    // The dying fire, radius 26 and then 12, is drawn after the smoke so that it glows in front of
    // it.
    if (frame == kFireFrames) Flame(cr, pal, kCentre, kCentre, 26.0, 10, 0.5, kLine);
    if (frame == kFireFrames + 1) Flame(cr, pal, kCentre, kCentre, 12.0, 8, 0.2, kThinLine);
}

void DrawTwinkle(cairo_t* cr, const Art& art, int frame) {
    constexpr double kCentre = 32.0;
    // Looked up directly by frame, so `frame` must be 0 to 3. The star flares up in frame 1 and
    // then fades.
    constexpr double kSizes[] = {11.0, 26.0, 19.0, 9.0};
    const Palette& pal = art.pal;
    const Look star{pal("sparkle"), pal("sparkle"), pal("sparkle_light"), pal("outline"), kLine};
    const double s = kSizes[frame];
    TwinklePath(cr, kCentre, kCentre, s * 0.8, s);
    Ink(cr, star);
    // Only the two largest sizes, 26 and 19, get a second, smaller star turned by 45 degrees.
    if (frame == 1 || frame == 2) {
        cairo_save(cr);
        cairo_translate(cr, kCentre, kCentre);
        cairo_rotate(cr, kPi / 4.0);
        TwinklePath(cr, 0.0, 0.0, s * 0.45, s * 0.45);
        Ink(cr, Flat(pal("sparkle_light"), pal("outline"), kThinLine));
        cairo_restore(cr);
    }
    // Four dots on the diagonals, 24 units out in frame 2 and drawn in to 20 in frame 3. At 24 the
    // first sits about 17 units right of and below the centre.
    if (frame >= 2) {
        const double d = frame == 2 ? 24.0 : 20.0;
        for (int i = 0; i < 4; ++i) {
            const double a = kPi / 4.0 + i * kPi / 2.0;
            Circle(cr, kCentre + d * std::cos(a), kCentre + d * std::sin(a), 2.6);
            Ink(cr, Flat(pal("sparkle_light"), pal("outline"), kThinLine));
        }
    }
    // The added 1.0 keeps the white centre visible on the small stars: size 26 gives a radius of
    // 3.08, size 9 still gives 1.72.
    Circle(cr, kCentre, kCentre, s * 0.08 + 1.0);
    Fill(cr, pal("white"));
}

void DrawMuzzle(cairo_t* cr, const Art& art, int frame) {
    constexpr double kCentre = 16.0;
    if (frame == 0) {
        // With the centre at 16, a radius of 15 and half of the 1.5 line just fit inside the left
        // and top edges.
        Flame(cr, art.pal, kCentre, kCentre, 15.0, 8, 0.0, kThinLine);
    } else {
        // Frames other than 0 show a smaller flash with six points, turned by 30 degrees, half of
        // its 60-degree step.
        Flame(cr, art.pal, kCentre, kCentre, 11.5, 6, kPi / 6.0, kThinLine);
    }
}

void DrawTear(cairo_t* cr, const Art& art, int frame) {
    // Falling: a bead swells, stretches into a drop, then wobbles round.
    constexpr double kStretch[] = {0.0, 3.0, 5.5, 2.0};
    constexpr double kRound[] = {3.6, 3.8, 4.2, 4.6};
    const Palette& pal = art.pal;
    const double r = kRound[frame];
    const double cy = 10.5 - (frame == 0 ? 2.0 : 0.0);
    // The tip lies above the round part by the stretch. Frame 0 has none, so the tip at 4.9 is
    // simply the top of the bead; in frame 2 it is drawn up to 0.8.
    const double tip = cy - r - kStretch[frame];
    cairo_move_to(cr, 8.0, tip);
    cairo_curve_to(cr, 8.0 + r * 0.4, tip + kStretch[frame] * 0.5, 8.0 + r, cy - r * 0.6,
                   8.0 + r, cy);
    // Angles grow clockwise on screen because y points down, so this half circle runs along the
    // bottom from right to left. It starts where the first curve ended, and the next curve mirrors
    // that one back to the tip.
    cairo_arc(cr, 8.0, cy, r, 0.0, kPi);
    cairo_curve_to(cr, 8.0 - r, cy - r * 0.6, 8.0 - r * 0.4, tip + kStretch[frame] * 0.5, 8.0,
                   tip);
    cairo_close_path(cr);
    Ink(cr, Look{pal("tear"), Mix(pal("tear"), pal("sea"), 0.4), pal("tear_light"),
                 pal("outline"), 1.2});
    Ellipse(cr, 6.6, cy - 1.0, 1.1, 1.6);
    Fill(cr, pal("tear_light"));
}

namespace {

// The plume of a water column: wavy sides flaring at the foot and a crown of jets on top.
void PlumePath(cairo_t* cr, double middle, double foot, double top, double half, int jets) {
    cairo_move_to(cr, middle - half - 12.0, foot + 2.0);
    cairo_curve_to(cr, middle - half, foot - 20.0, middle - half * 0.6, top + 40.0,
                   middle - half * 0.9, top + 10.0);
    // Draws `jets` + 1 peaks from left to right, and `jets` must be above 0 because it is a
    // divisor.
    for (int i = 0; i <= jets; ++i) {
        const double along = static_cast<double>(i) / jets;  // 0 at the left jet, 1 at the right
        const double x = middle + (along * 2.0 - 1.0) * half * 1.25;
        // The middle peak rises highest: a lift of 12 puts it 2 units above `top`, while the
        // outermost ones get 4 and end 6 below it.
        const double lift = 12.0 - 8.0 * std::abs(along * 2.0 - 1.0);
        cairo_line_to(cr, x, top + 10.0 - lift);
        if (i < jets) {
            // The dip lies halfway to the next peak, and the last peak has none after it.
            cairo_line_to(cr, x + half * 1.25 / jets, top + 14.0 - lift * 0.3);
        }
    }
    cairo_curve_to(cr, middle + half * 0.6, top + 40.0, middle + half, foot - 20.0,
                   middle + half + 12.0, foot + 2.0);
    cairo_close_path(cr);
}

// Drops thrown up above the crown while the column rises, raining down beside it as it falls.
void Spray(cairo_t* cr, const Palette& pal, double middle, double top, bool falling) {
    struct Drop {
        double dx, dy, r;
    };
    const Drop rising[] = {{-14, -4, 2.6}, {12, -8, 3.0}, {-2, -12, 2.2}, {20, 8, 2.2}};
    const Drop raining[] = {{-28, 26, 3.0}, {26, 20, 3.0}, {-22, 46, 2.4}, {30, 42, 2.4}};
    for (const Drop& d : falling ? raining : rising) {
        // Drops are placed relative to the column's top, but not above y 4. In frame 3 the top is
        // at 12, so the drop with offset -12 would land at 0 and is held at 4.
        Circle(cr, middle + d.dx, std::max(4.0, top + d.dy), d.r);
        Ink(cr, Look{pal("splash_light"), pal("splash"), pal("splash_light"), pal("splash_line"),
                     kThinLine});
    }
}

}  // namespace

void DrawSplash(cairo_t* cr, const Art& art, int frame) {
    // Heights of the column over its rise and fall; from frame 4 on it collapses into rain.
    constexpr double kHeights[] = {40.0, 92.0, 136.0, 148.0, 104.0, 50.0};
    constexpr double kFoot = 160.0;
    constexpr double kMiddle = 40.0;
    constexpr int kFallFrom = 4;
    const Palette& pal = art.pal;
    const Look water{pal("splash"), Mix(pal("splash"), pal("sea"), 0.35), pal("splash_light"),
                     pal("splash_line"), kLine};
    const Look foam{pal("splash_light"), pal("splash"), pal("splash_light"), pal("splash_line"),
                    kLine};
    const bool falling = frame >= kFallFrom;
    const double h = kHeights[frame];
    const double top = kFoot - h;
    // A falling column is wider for its height: frame 3 gives about 14.9 at height 148, frame 4
    // about 17.2 at height 104.
    const double half = (falling ? 13.0 : 9.0) + 0.04 * h;

    PlumePath(cr, kMiddle, kFoot, top, half, falling ? 3 : 4);
    Ink(cr, water);
    cairo_move_to(cr, kMiddle - 2.0, kFoot - 8.0);  // the bright core of the jet
    QuadTo(cr, kMiddle - half * 0.5, top + h * 0.5, kMiddle - 2.0, top + 14.0);
    Line(cr, pal("splash_light"), 3.0);

    Spray(cr, pal, kMiddle, top, falling);

    // The foam is drawn last to hide the foot of the plume. Its five puffs lie at -1.2, -0.6, 0,
    // 0.6 and 1.2 times `spread` from the middle, so they move apart as the column grows.
    std::vector<Puff> base;
    const double spread = 10.0 + 0.08 * h + (falling ? 6.0 : 0.0);
    for (int i = -2; i <= 2; ++i) base.push_back({kMiddle + i * spread * 0.6, kFoot - 4.0, 7.5});
    InkPuffs(cr, base, foam, true);
}

void DrawCannonball(cairo_t* cr, const Art& art, int /*frame*/) {
    constexpr double kCentre = 40.0;
    const Palette& pal = art.pal;
    Circle(cr, kCentre, kCentre, 28.0);
    Ink(cr, Look{pal("cannonball"), pal("cannonball_shade"), pal("cannonball_light"),
                 pal("outline"), kBoldLine});
    Ellipse(cr, kCentre - 10.0, kCentre - 11.0, 7.0, 4.5);
    Fill(cr, Lighter(pal("cannonball_light"), 0.3));
    Circle(cr, kCentre - 2.0, kCentre - 17.0, 2.0);
    Fill(cr, pal("white"));
    // A faint rim light from 27 to 99 degrees, which with y pointing down is the lower right,
    // opposite the highlights.
    cairo_arc(cr, kCentre, kCentre, 21.0, 0.15 * kPi, 0.55 * kPi);
    Line(cr, Mix(pal("cannonball"), pal("cannonball_light"), 0.35), 2.0);
}
