#include "pictures.h"

#include <iterator>

#include "entities/pictures.h"

namespace {

// The drawing of each picture, row k for picture k of the shared layout table.
struct Drawing {
    int picture;
    DrawPart draw;
    bool opaque = false;
};

constexpr Drawing kDrawings[] = {
    {Pic::Angel, DrawAngel},
    {Pic::Heart, DrawHeart},
    {Pic::Minion, DrawImp},
    {Pic::Bullet, DrawBullet},
    {Pic::Lover, DrawNuinui},
    {Pic::Transport, DrawTransport},
    {Pic::Smoke, DrawSmoke},
    {Pic::Companion, DrawBuddy},
    {Pic::Cloud, DrawCloud},
    {Pic::Island, DrawIsland},
    {Pic::Waves, DrawWave},
    {Pic::Battleship, DrawBattleship},
    {Pic::Captain, DrawCaptain},
    {Pic::Cannonball, DrawCannonball},
    {Pic::BigSmoke, DrawBurst},
    {Pic::Turret, DrawTurret},
    {Pic::Sparkle, DrawTwinkle},
    {Pic::Muzzle, DrawMuzzle},
    {Pic::Title, DrawTitle, true},
    {Pic::Digits, DrawDigits},
    {Pic::Tear, DrawTear},
    {Pic::Splash, DrawSplash},
    {Pic::Icon, DrawIcon},
};

// Every row names its drawing; the rows must stand in the table's order, one per picture. (A
// function's address cannot be compared in a constant expression of the sanitizer build, so
// only the order is checked here.)
constexpr bool EveryPictureHasItsRow() {
    if (std::size(kDrawings) != Pic::Count) return false;
    for (int k = 0; k < Pic::Count; ++k) {
        if (kDrawings[k].picture != k) return false;
    }
    return true;
}
static_assert(EveryPictureHasItsRow(), "one drawing per picture, in the table's order");

// The cells of the layout, run after run, in the order the drawing numbers them.
std::vector<Part> Parts(const PictureLayout& layout) {
    std::vector<Part> parts;
    for (int r = 0; r < layout.runCount; ++r) {
        const CellRun& run = layout.runs[r];
        for (int k = 0; k < run.count; ++k) {
            parts.push_back({run.CellX(k), run.CellY(k), run.w, run.h});
        }
    }
    return parts;
}

}  // namespace

std::vector<Picture> AllPictures() {
    std::vector<Picture> pictures;
    for (const Drawing& d : kDrawings) {
        const PictureLayout& layout = kPictures[d.picture];
        pictures.push_back(
            {layout.file, layout.width, layout.height, Parts(layout), d.draw, d.opaque});
    }
    return pictures;
}
