// Small effects: hearts, the enemy bullet, smoke, bursts, twinkles, muzzle flashes, tears,
// water columns and the battleship's cannonball.

#include <cmath>
#include <vector>

#include "paint.h"
#include "pictures.h"

namespace {

constexpr double kThinLine = 1.5;
constexpr double kLine = 2.5;
constexpr double kBoldLine = 3.0;

// A layered flame star: orange spikes, a yellow heart and a pale core.
void Flame(cairo_t* cr, const Palette& pal, double cx, double cy, double outer, int points,
           double turn, double width) {
    StarPath(cr, cx, cy, outer, outer * 0.58, points, turn);
    Ink(cr, Look{pal("fire"), pal("fire"), pal("fire_core"), pal("fire_line"), width});
    // Half a spike's step further round, so the yellow spikes point between the orange ones: with
    // 12 points, 15 degrees. Each layer is painted over the one before, so the order runs from
    // large to small.
    StarPath(cr, cx, cy, outer * 0.66, outer * 0.4, points, turn + kPi / points);
    Ink(cr, Flat(pal("fire_core"), pal("fire_core"), 0.0));
    Circle(cr, cx, cy, outer * 0.25);
    Fill(cr, pal("fire_light"));
}

// A ring of smoke puffs around (cx, cy) that spreads and breaks up as `age` goes 0 to 1.
void SmokeRing(cairo_t* cr, const Palette& pal, double cx, double cy, double size, double age,
               int lobes, double turn) {
    // The ring widens while its puffs shrink, so the cloud loosens without growing much for its
    // size. In the burst, size 40 at age 0 gives a spread of 18 and puffs of 24.8; size 56 at age
    // 1 gives 44.8 and 17.9.
    const double spread = size * (0.45 + 0.35 * age);
    const double r = size * (0.62 - 0.3 * age);
    std::vector<Puff> puffs;
    // Fills the middle while the smoke is young; from age 0.5 on the ring is left open.
    if (age < 0.5) puffs.push_back({cx, cy, size * 0.6 * (1.0 - age)});
    for (int i = 0; i < lobes; ++i) {
        const double a = turn + 2.0 * kPi * i / lobes;
        // Every second puff is smaller, to keep the ring uneven. With an odd number of lobes the
        // first and last are both full size and stand side by side.
        const double wobble = (i % 2 == 0) ? 1.0 : 0.82;
        puffs.push_back({cx + spread * std::cos(a), cy + spread * std::sin(a) * 0.9,
                         r * wobble});
    }
    const Rgb base = Lighter(pal("smoke"), 0.35 * age);
    InkPuffs(cr, puffs, Look{base, pal("smoke_shade"), Lighter(base, 0.5), pal("smoke_line"),
                             kLine});
}

}  // namespace

void DrawHeart(cairo_t* cr, const Art& art, int frame) {
    constexpr double kCentre = 32.0;
    const Palette& pal = art.pal;
    cairo_save(cr);
    // The origin moves to the heart's middle first, so that the beat scales about that point and
    // not about the corner of the part.
    cairo_translate(cr, kCentre, kCentre + 1.0);
    // 1.1 x 0.92 is about 1.01, so the heart keeps nearly the same area. The highlights are drawn
    // under the same scale and move with it.
    if (frame == 1) cairo_scale(cr, 1.1, 0.92);  // the beat: wider and squatter
    HeartPath(cr, 0.0, 0.0, 46.0);
    Ink(cr, Look{pal("heart"), pal("heart_shade"), pal("heart_light"), pal("outline"), kBoldLine});
    Ellipse(cr, -10.0, -9.0, 5.5, 3.5);
    Fill(cr, pal("heart_light"));
    Circle(cr, -3.0, -12.0, 2.0);
    Fill(cr, pal("white"));
    // The twinkles below are placed in the part's own coordinates, so the shift and the scale must
    // be undone first.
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
    // Eight spikes stand kPi / 4 apart, so one frame turns the star by half a step and puts spikes
    // where the gaps were. Two such turns look like none.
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
    // Frames 0 to 5 give ages 0 to 1; frame 3 gives 0.6 and a size of 23.2. The .0 keeps the
    // division from being done in whole numbers.
    const double age = frame / (kFrames - 1.0);
    SmokeRing(cr, art.pal, kCentre, kCentre, 16.0 + 12.0 * age, age, 5, 0.5 * frame);
}

void DrawBurst(cairo_t* cr, const Art& art, int frame) {
    constexpr double kCentre = 75.0;
    constexpr int kFireFrames = 3;
    constexpr int kFrames = 8;
    const Palette& pal = art.pal;
    if (frame < kFireFrames) {
        // The fire grows through 30, 48 and 66, which stays inside the 75 from the centre to the
        // edge.
        const double outer = 30.0 + 18.0 * frame;
        Flame(cr, pal, kCentre, kCentre, outer, 12, 0.2 * frame, kBoldLine);
        return;
    }
    // The smoke's age starts afresh after the fire: frames 3 to 7 give 0, 0.25, 0.5, 0.75 and 1.
    const double age = (frame - kFireFrames) / (kFrames - kFireFrames - 1.0);
    SmokeRing(cr, pal, kCentre, kCentre, 40.0 + 16.0 * age, age, 7, 0.3 * frame);
    // The last of the fire, shrinking over two frames. It is drawn after the smoke so that it
    // shows on top.
    if (frame == kFireFrames) Flame(cr, pal, kCentre, kCentre, 26.0, 10, 0.5, kLine);
    if (frame == kFireFrames + 1) Flame(cr, pal, kCentre, kCentre, 12.0, 8, 0.2, kThinLine);
}

void DrawTwinkle(cairo_t* cr, const Art& art, int frame) {
    constexpr double kCentre = 32.0;
    constexpr double kSizes[] = {11.0, 26.0, 19.0, 9.0};
    const Palette& pal = art.pal;
    const Look star{pal("sparkle"), pal("sparkle"), pal("sparkle_light"), pal("outline"), kLine};
    // The table has four sizes, so frame must be 0 to 3.
    const double s = kSizes[frame];
    TwinklePath(cr, kCentre, kCentre, s * 0.8, s);
    Ink(cr, star);
    if (frame == 1 || frame == 2) {
        cairo_save(cr);
        cairo_translate(cr, kCentre, kCentre);
        // Turned by 45 degrees about the centre, which is why the translate comes first.
        cairo_rotate(cr, kPi / 4.0);
        TwinklePath(cr, 0.0, 0.0, s * 0.45, s * 0.45);
        Ink(cr, Flat(pal("sparkle_light"), pal("outline"), kThinLine));
        cairo_restore(cr);
    }
    if (frame >= 2) {
        // Four dots on the diagonals: at distance 24 each is about 17 across and 17 down or up
        // from the centre.
        const double d = frame == 2 ? 24.0 : 20.0;
        for (int i = 0; i < 4; ++i) {
            const double a = kPi / 4.0 + i * kPi / 2.0;
            Circle(cr, kCentre + d * std::cos(a), kCentre + d * std::sin(a), 2.6);
            Ink(cr, Flat(pal("sparkle_light"), pal("outline"), kThinLine));
        }
    }
    Circle(cr, kCentre, kCentre, s * 0.14 + 1.0);
    Fill(cr, pal("white"));
}

void DrawMuzzle(cairo_t* cr, const Art& art, int frame) {
    constexpr double kCentre = 16.0;
    if (frame == 0) {
        Flame(cr, art.pal, kCentre, kCentre, 15.0, 8, 0.0, kThinLine);
    } else {
        // Six spikes are kPi / 3 apart, so this turn is half a step. The smaller, sparser star
        // makes the flash flicker.
        Flame(cr, art.pal, kCentre, kCentre, 11.5, 6, kPi / 6.0, kThinLine);
    }
}

void DrawTear(cairo_t* cr, const Art& art, int frame) {
    // Falling: a bead swells, stretches into a drop, then wobbles round.
    constexpr double kStretch[] = {0.0, 3.0, 5.5, 2.0};
    // Radius of the round part, by frame; like the stretch it has entries for frames 0 to 3 only.
    constexpr double kRound[] = {3.6, 3.8, 4.2, 4.6};
    const Palette& pal = art.pal;
    const double r = kRound[frame];
    const double cy = 10.5 - (frame == 0 ? 2.0 : 0.0);
    // With no stretch the tip lies on top of the circle. Frame 2 reaches highest, 10.5 - 4.2 - 5.5
    // = 0.8, so more stretch would run out of the part.
    const double tip = cy - r - kStretch[frame];
    cairo_move_to(cr, 8.0, tip);
    cairo_curve_to(cr, 8.0 + r * 0.4, tip + kStretch[frame] * 0.5, 8.0 + r, cy - r * 0.6,
                   8.0 + r, cy);
    // In cairo y grows downward, so 0 to kPi is the lower half, from the right side to the left,
    // where the next curve takes over.
    cairo_arc(cr, 8.0, cy, r, 0.0, kPi);
    cairo_curve_to(cr, 8.0 - r, cy - r * 0.6, 8.0 - r * 0.4, tip + kStretch[frame] * 0.5, 8.0,
                   tip);
    cairo_close_path(cr);
    Ink(cr, Look{pal("tear"), Mix(pal("tear"), pal("sea"), 0.4), pal("tear_light"),
                 pal("outline"), 1.2});
    Ellipse(cr, 6.6, cy - 1.0, 1.1, 1.6);
    Fill(cr, pal("tear_light"));
}

void DrawSplash(cairo_t* cr, const Art& art, int frame) {
    // Heights of the column over its rise and fall; from frame 4 on the crown has burst.
    constexpr double kHeights[] = {46.0, 96.0, 138.0, 146.0, 104.0, 54.0};
    constexpr double kFoot = 160.0;
    constexpr double kMiddle = 40.0;
    constexpr int kFallFrom = 4;
    const Palette& pal = art.pal;
    const Look water{pal("splash"), Mix(pal("splash"), pal("sea"), 0.35), pal("splash_light"),
                     pal("splash_line"), kLine};
    const Look foam{pal("splash_light"), pal("splash"), pal("splash_light"), pal("splash_line"),
                    kLine};
    const double h = kHeights[frame];
    const double top = kFoot - h;
    // The column thickens with its height and gains 5 when it falls, so frame 4 at height 104 is
    // wider (19.2) than the peak at 146 (16.3).
    const double half = 9.0 + 0.05 * h + (frame >= kFallFrom ? 5.0 : 0.0);
    const bool falling = frame >= kFallFrom;

    // Column: narrow at the crown, flaring at the foot, sides gently wavy.
    cairo_move_to(cr, kMiddle - half - 10.0, kFoot + 2.0);
    cairo_curve_to(cr, kMiddle - half, kFoot - h * 0.3, kMiddle - half * 0.4, top + h * 0.4,
                   kMiddle - half * 0.55, top + 8.0);
    // This flat top is hidden by the crown puffs, which are centred at the same height.
    cairo_line_to(cr, kMiddle + half * 0.55, top + 8.0);
    cairo_curve_to(cr, kMiddle + half * 0.4, top + h * 0.4, kMiddle + half, kFoot - h * 0.3,
                   kMiddle + half + 10.0, kFoot + 2.0);
    cairo_close_path(cr);
    Ink(cr, water);

    std::vector<Puff> crown;
    // The radius of a crown puff, not a drawing context.
    const double cr0 = falling ? 7.0 : 9.0 + 0.03 * h;
    for (int i = -1; i <= 1; ++i) {
        // While rising the puffs stand about 9 apart and merge into one crown. When falling they
        // are about 16 apart with a radius of 7, so they separate.
        const double dx = i * (falling ? 13.0 : 8.0);
        crown.push_back({kMiddle + dx, top + 8.0 + std::abs(i) * (falling ? 10.0 : 4.0), cr0});
    }
    InkPuffs(cr, crown, foam);

    // Droplets: thrown up and out while rising, raining down to the sides when falling.
    const double spread = falling ? 30.0 : 14.0 + 0.05 * h;
    for (int i = 0; i < 4; ++i) {
        const double side = (i % 2 == 0) ? -1.0 : 1.0;
        // i / 2 is a whole-number division that makes two pairs, one droplet to each side. The
        // second pair sits 6 further in, 14 lower and is smaller.
        const double x = kMiddle + side * (spread - (i / 2) * 6.0);
        const double y = top + (falling ? 26.0 + 14.0 * (i / 2) : -2.0 + 14.0 * (i / 2));
        // The lower limit keeps a droplet under the top edge. The present heights bring y down to
        // 12 at the least, so it acts only for heights above 154.
        Circle(cr, x, std::max(4.0, y), 3.2 - (i / 2) * 0.8);
        Ink(cr, foam);
    }

    std::vector<Puff> base;
    const double width = 18.0 + 0.1 * h;
    // Drawn last to cover the column's foot. At the peak the outer puffs reach 37.8 from the
    // middle at 40, just inside the left edge.
    for (int i = -2; i <= 2; ++i) base.push_back({kMiddle + i * width * 0.45, kFoot - 4.0, 8.5});
    InkPuffs(cr, base, foam);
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
    // 27 to 99 degrees, clockwise from the right since y grows downward: a faint light along the
    // lower right, opposite the highlight.
    cairo_arc(cr, kCentre, kCentre, 21.0, 0.15 * kPi, 0.55 * kPi);
    Line(cr, Mix(pal("cannonball"), pal("cannonball_light"), 0.35), 2.0);
}
