#pragma once
// How a picture is laid out: its file, its size and the cells it is cut into, and the cells of
// the pictures cut into bands. The pictures themselves are rows of the table in
// core/kinds.h: the picture generator draws each cell where a row puts it, the game cuts its
// frames and bands by the same numbers, and the asset tests check the generated files against
// it. Data only.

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
