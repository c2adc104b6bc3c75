#pragma once
// The layout of every picture: its file, its size and the cells it is cut into. The picture
// generator draws each cell where this table puts it, the game cuts its frames and bands by the
// same numbers, and the asset tests check the generated files against it. Data only.

#include <cstdint>

// How a run of cells lies in the picture, and what the game does with them.
enum class Lay : uint8_t { Across, Down };  // side by side, or stacked
enum class Use : uint8_t {
    Frames,  // frames of one motion, shown one after the other
    Pieces,  // separate pieces, each chosen for itself (bands, digits)
};

// `count` equal cells of w x h, the first with its top left at (x, y).
struct CellRun {
    int16_t x, y, w, h;
    int16_t count;
    Lay lay;
    Use use;

    constexpr int16_t CellX(int k) const {
        return static_cast<int16_t>(lay == Lay::Across ? x + w * k : x);
    }
    constexpr int16_t CellY(int k) const {
        return static_cast<int16_t>(lay == Lay::Down ? y + h * k : y);
    }
};

constexpr int kMaxRuns = 2;
struct PictureLayout {
    const char* file;
    int16_t width, height;
    int16_t runCount;
    CellRun runs[kMaxRuns];

    // The number of frames when the picture is one strip of equal frames across its width,
    // else 0.
    constexpr int16_t StripFrames() const {
        const CellRun& r = runs[0];
        return runCount == 1 && r.lay == Lay::Across && r.w * r.count == width ? r.count : 0;
    }
    // The width of one frame of such a strip.
    constexpr int16_t FrameWidth() const { return runs[0].w; }
};

// A strip of `frames` equal frames side by side across the whole picture.
constexpr PictureLayout Strip(const char* file, int16_t width, int16_t height, int16_t frames) {
    return {file, width, height, 1,
            {{0, 0, static_cast<int16_t>(width / frames), height, frames, Lay::Across, Use::Frames},
             {}}};
}
// A picture cut into two runs of cells.
constexpr PictureLayout TwoRuns(const char* file, int16_t width, int16_t height, CellRun first,
                                CellRun second) {
    return {file, width, height, 2, {first, second}};
}

// The island picture: the tall island above the low one, both standing on their band's bottom
// row.
constexpr CellRun kTallIsland{0, 0, 180, 300, 1, Lay::Down, Use::Pieces};
constexpr CellRun kLowIsland{0, 300, 180, 100, 1, Lay::Down, Use::Pieces};
// The battleship picture: the hull above three waterline strips that cycle every frame.
constexpr CellRun kHull{0, 0, 300, 288, 1, Lay::Down, Use::Pieces};
constexpr CellRun kWaterline{0, 288, 300, 48, 3, Lay::Down, Use::Frames};
// The digit sheet: the cells of 0 to 9, then the スコア label.
constexpr CellRun kDigitCells{0, 0, 20, 28, 10, Lay::Across, Use::Pieces};
constexpr CellRun kScoreLabel{200, 0, 60, 28, 1, Lay::Across, Use::Pieces};

// Every picture, in the order the generator draws them.
#define NUI_PICTURE_LIST(X)                                                \
    X(Angel, Strip("天使.bmp", 384, 128, 3))                               \
    X(Heart, Strip("ハート.bmp", 128, 64, 2))                              \
    X(Minion, Strip("ざこ.bmp", 192, 96, 2))                               \
    X(Bullet, Strip("たま.bmp", 64, 32, 2))                                \
    X(Lover, Strip("ヌイヌイ.bmp", 192, 96, 2))                            \
    X(Transport, Strip("ゆそうき.bmp", 768, 256, 3))                       \
    X(Smoke, Strip("けむり.bmp", 384, 64, 6))                              \
    X(Companion, Strip("ラブ助け.bmp", 192, 96, 2))                        \
    X(Cloud, Strip("くも.bmp", 768, 160, 3))                               \
    X(Island, TwoRuns("しま.bmp", 180, 400, kTallIsland, kLowIsland))      \
    X(Waves, Strip("なみ.bmp", 180, 72, 1))                                \
    X(Battleship, TwoRuns("戦艦.bmp", 300, 432, kHull, kWaterline))        \
    X(Captain, Strip("艦長.bmp", 300, 100, 3))                             \
    X(Cannonball, Strip("砲丸.bmp", 80, 80, 1))                            \
    X(BigSmoke, Strip("けむり大.bmp", 1200, 150, 8))                       \
    X(Turret, Strip("砲台.bmp", 400, 80, 4))                               \
    X(Sparkle, Strip("きらきら.bmp", 256, 64, 4))                          \
    X(Muzzle, Strip("マズル.bmp", 64, 32, 2))                              \
    X(Title, Strip("タイトル.bmp", 480, 230, 1))                           \
    X(Digits, TwoRuns("数字.bmp", 260, 28, kDigitCells, kScoreLabel))      \
    X(Tear, Strip("涙.bmp", 64, 16, 4))                                    \
    X(Splash, Strip("水柱.bmp", 480, 160, 6))                              \
    X(Icon, Strip("icon.bmp", 64, 64, 1))

namespace Pic {
enum : int16_t {
    None = -1,  // a kind that loads no picture file
#define NUI_PICTURE_ENUM(name, layout) name,
    NUI_PICTURE_LIST(NUI_PICTURE_ENUM)
#undef NUI_PICTURE_ENUM
    Count
};
}  // namespace Pic

constexpr PictureLayout kPictures[Pic::Count] = {
#define NUI_PICTURE_ROW(name, layout) layout,
    NUI_PICTURE_LIST(NUI_PICTURE_ROW)
#undef NUI_PICTURE_ROW
};

constexpr bool EveryPictureIsCutWithinItself() {
    for (const PictureLayout& p : kPictures) {
        if (p.runCount < 1 || p.runCount > kMaxRuns) return false;
        for (int r = 0; r < p.runCount; ++r) {
            const CellRun& run = p.runs[r];
            const int last = run.count - 1;
            if (run.count < 1 || run.w < 1 || run.h < 1 || run.x < 0 || run.y < 0 ||
                run.CellX(last) + run.w > p.width || run.CellY(last) + run.h > p.height) {
                return false;
            }
        }
        const CellRun& first = p.runs[0];
        if (p.runCount == 1 && first.lay == Lay::Across && first.w * first.count != p.width) {
            return false;  // a strip whose width the frames do not divide evenly
        }
    }
    return true;
}
static_assert(EveryPictureIsCutWithinItself(), "every cell lies inside its picture");
