// Keyed blits of the same columns of a surface again and again, as sprite strips are drawn a
// frame at a time: every repeat, every edge cut and every surface made anew draws exactly what
// a single blit would; and the count of the pixels the blits write.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "render/display.h"

namespace {

constexpr uint16_t kBackground = 0x075F;
constexpr int32_t kBitmapSlot = 3;  // a slot for images the game makes itself
constexpr int32_t kScreenArea = kScreenWidth * kScreenHeight;

struct Picture {
    int32_t width;
    int32_t height;
    std::vector<uint16_t> pixels;
};

// Opaque pixels numbered so that no two match, with black wherever hole(x, y) says.
template <typename Hole>
Picture MakePicture(int32_t width, int32_t height, uint16_t base, Hole hole) {
    Picture picture{width, height, {}};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint16_t value = static_cast<uint16_t>(base + (y * width + x) % 0x3FFF + 1);
            picture.pixels.push_back(hole(x, y) ? 0 : value);
        }
    }
    return picture;
}

// Runs of every length from 1 to 40 pixels, and gaps of 1 to 6, shifting from row to row.
Picture Strip(int32_t width, int32_t height, uint16_t base = 0x8000) {
    return MakePicture(width, height, base, [](int32_t x, int32_t y) {
        const int32_t phase = (x + 7 * y) % 47;
        return phase < 1 + y % 6;
    });
}

struct Blit {
    int32_t dx, dy, w, h, sx, sy;
};

// One keyed blit by its plain meaning, pixel by pixel, onto a screen.
void DrawPlainly(std::vector<uint16_t>& screen, const Picture& p, const Blit& b) {
    for (int64_t j = 0; j < b.h; ++j) {
        for (int64_t i = 0; i < b.w; ++i) {
            const int64_t x = b.dx + i, y = b.dy + j, u = b.sx + i, v = b.sy + j;
            if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) continue;
            if (u < 0 || v < 0 || u >= p.width || v >= p.height) continue;
            const uint16_t pixel = p.pixels[v * p.width + u];
            if (pixel != 0) screen[y * kScreenWidth + x] = pixel;
        }
    }
}

std::vector<uint16_t> Screen() { return {ddBackBuffer(), ddBackBuffer() + kScreenArea}; }

std::string FirstDifference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return "first difference at (" + std::to_string(i % kScreenWidth) + ", " +
                   std::to_string(i / kScreenWidth) + ")";
        }
    }
    return "";
}

class WindowBlitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ddInit(0, kScreenWidth, kScreenHeight, 5), 1);
        ddClear(0, kBackground);
        expected_.assign(kScreenArea, kBackground);
    }
    void TearDown() override {
        for (const int32_t surface : made_) ddReleaseSurface(surface);
        ddEnableBlitLog(false);
        ddClearBlitLog();
    }
    int32_t Make(const Picture& p) {
        const int32_t surface =
            ddCreateSurfaceFromBitmap(StoreBitmap(kBitmapSlot, p.pixels.data(), p.width, p.height));
        EXPECT_NE(surface, 0);
        made_.push_back(surface);
        return surface;
    }
    void Release(int32_t surface) {
        ASSERT_EQ(ddReleaseSurface(surface), 1);
        made_.erase(std::find(made_.begin(), made_.end(), surface));
    }
    // Blits keyed on the back buffer and by the plain meaning onto the expected screen.
    void Draw(int32_t surface, const Picture& p, const Blit& b) {
        ddSafeBltFast(0, b.dx, b.dy, b.w, b.h, kScreenWidth, kScreenHeight, surface, b.sx, b.sy,
                      0, 0, 1);
        DrawPlainly(expected_, p, b);
    }
    void ExpectScreen() {
        const std::vector<uint16_t> screen = Screen();
        ASSERT_EQ(screen, expected_) << FirstDifference(screen, expected_);
    }
    void ClearBoth() {
        ddClear(0, kBackground);
        expected_.assign(kScreenArea, kBackground);
    }

    std::vector<int32_t> made_;
    std::vector<uint16_t> expected_;
};

TEST_F(WindowBlitTest, FramesOfAStripDrawnAgainAndAgainAcrossEveryEdge) {
    constexpr int32_t kFrame = 48;
    constexpr int32_t kFrames = 5;
    const Picture strip = Strip(kFrame * kFrames, 60);
    const int32_t surface = Make(strip);
    // Each position is drawn with every frame, twice, so that every frame is drawn through
    // columns already seen, cut at each edge of the screen or not at all.
    const int32_t positions[][2] = {{100, 100}, {-20, 50}, {610, 70}, {300, -25}, {200, 450},
                                    {-47, -59}, {639, 479}, {100, 100}};
    for (int round = 0; round < 2; ++round) {
        for (const auto& at : positions) {
            for (int32_t frame = 0; frame < kFrames; ++frame) {
                SCOPED_TRACE(::testing::Message() << "round " << round << " at " << at[0] << ", "
                                                  << at[1] << " frame " << frame);
                ClearBoth();
                Draw(surface, strip, {at[0], at[1], kFrame, 60, frame * kFrame, 0});
                ExpectScreen();
            }
        }
    }
}

TEST_F(WindowBlitTest, PartsOfAFrameAndColumnsPastTheSurface) {
    const Picture strip = Strip(150, 80);
    const int32_t surface = Make(strip);
    const Blit blits[] = {
        {10, 10, 50, 80, 50, 0},    // a whole frame
        {10, 10, 50, 30, 50, 25},   // its middle rows
        {10, 10, 50, 80, 50, 70},   // rows past the bottom
        {10, 10, 50, 80, 50, -30},  // rows above the top
        {10, 10, 80, 80, 100, 0},   // columns past the right: the last 50 columns
        {10, 10, 80, 80, -30, 0},   // columns left of the surface
        {-5, 10, 50, 80, 50, 0},    // the whole frame again, cut by the left edge
        {600, 10, 50, 80, 50, 0},   // and by the right edge
    };
    for (int round = 0; round < 2; ++round) {
        for (const Blit& b : blits) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " sx " << b.sx << " sy "
                                              << b.sy << " w " << b.w << " h " << b.h);
            ClearBoth();
            Draw(surface, strip, b);
            ExpectScreen();
        }
    }
}

TEST_F(WindowBlitTest, SpritesStandingAtTheEdgesFrameAfterFrame) {
    // The same cuts again and again, as a ship standing half off the screen and wave tiles at
    // both edges are drawn every frame, then the same frames moved so that they are not cut.
    const Picture strip = Strip(4 * 60, 50);
    const int32_t surface = Make(strip);
    const Blit standing[] = {
        {600, 100, 60, 50, 60, 0},   // cut by the right edge
        {-25, 200, 60, 50, 120, 0},  // cut by the left edge
        {-25, 300, 60, 50, 60, 10},  // the same columns, other rows
        {600, 400, 60, 50, 180, 0},
    };
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        ClearBoth();
        for (const Blit& b : standing) Draw(surface, strip, b);
        ExpectScreen();
    }
    ClearBoth();
    for (const Blit& b : standing) Draw(surface, strip, {300, b.dy, b.w, b.h, b.sx, b.sy});
    Draw(surface, strip, {610, 10, 60, 50, 60, 0});  // a deeper cut of a column seen cut before
    ExpectScreen();
}

TEST_F(WindowBlitTest, ASurfaceMadeAgainDrawsItsNewPicture) {
    const Picture first = Strip(64, 40, 0x8000);
    // The same size with its holes elsewhere, so that the old runs would show.
    const Picture second =
        MakePicture(64, 40, 0x4000, [](int32_t x, int32_t y) { return (x * 3 + y) % 5 == 0; });
    const int32_t surface = Make(first);
    Draw(surface, first, {20, 20, 32, 40, 32, 0});
    ExpectScreen();
    Release(surface);
    ASSERT_EQ(Make(second), surface) << "the freed entry is handed out again";
    ClearBoth();
    Draw(surface, second, {20, 20, 32, 40, 32, 0});
    ExpectScreen();
}

TEST_F(WindowBlitTest, ManyColumnsAndPicturesWithMoreRunsThanAreKept) {
    // Runs of one pixel everywhere: each of these pictures alone holds about half of what is
    // kept of all windows, so drawing them in turn keeps filling what is kept. Their runs lie
    // in different columns, so that one picture drawn by the other's runs would show.
    auto dense = [](int32_t width, int32_t height, uint16_t base, int32_t odd) {
        return MakePicture(width, height, base,
                           [odd](int32_t x, int32_t) { return x % 2 == odd; });
    };
    const Picture a = dense(40, 820, 0x8000, 1);
    const Picture b = dense(40, 820, 0x4000, 0);
    const Picture huge = dense(640, 480, 0x2000, 1);  // more runs than are ever kept at once
    const Picture strip = Strip(20 * 24, 30);      // more frames than a surface keeps
    const int32_t sa = Make(a);
    const int32_t sb = Make(b);
    const int32_t sh = Make(huge);
    const int32_t ss = Make(strip);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ClearBoth();
        Draw(sa, a, {0, 0, 40, 480, 0, 0});
        Draw(sb, b, {50, 0, 40, 480, 0, 0});
        Draw(sa, a, {100, 0, 40, 480, 0, 200});
        Draw(sh, huge, {0, 0, 640, 480, 0, 0});
        Draw(sb, b, {150, 0, 40, 480, 0, 300});
        for (int32_t frame = 0; frame < 24; ++frame) {
            const Blit at{200 + (frame % 8) * 30, 300 + (frame / 8) * 40, 20, 30, frame * 20, 0};
            Draw(ss, strip, at);
        }
        ExpectScreen();
    }
}

TEST_F(WindowBlitTest, PicturesWithMorePixelsThanAreKept) {
    // Each window keeps a copy of its opaque pixels. Five nearly opaque screens fill what is
    // kept several times over as they are drawn in turn, and the big picture's one window holds
    // more than is ever kept at once, so it is drawn from the picture itself.
    auto nearlyOpaque = [](int32_t width, int32_t height, uint16_t base) {
        return MakePicture(width, height, base,
                           [](int32_t x, int32_t y) { return (x + y) % 97 == 0; });
    };
    std::vector<Picture> screens;
    std::vector<int32_t> made;
    for (uint16_t n = 0; n < 5; ++n) {
        const auto shade = static_cast<uint16_t>(0x1000 * (n + 1));
        screens.push_back(nearlyOpaque(kScreenWidth, kScreenHeight, shade));
        made.push_back(Make(screens.back()));
    }
    const Picture big = nearlyOpaque(1100, 1000, 0x7000);
    const int32_t sb = Make(big);
    for (int round = 0; round < 2; ++round) {
        for (size_t n = 0; n < screens.size(); ++n) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " screen " << n);
            ClearBoth();
            Draw(made[n], screens[n], {0, 0, kScreenWidth, kScreenHeight, 0, 0});
            Draw(made[n], screens[n], {-3, 5, 200, 100, 50, 60});
            ExpectScreen();
        }
        SCOPED_TRACE(::testing::Message() << "round " << round << " the big picture");
        ClearBoth();
        Draw(sb, big, {-100, -50, 1100, 1000, 0, 0});
        ExpectScreen();
    }
}

struct PixelCase {
    const char* name;
    Blit blit;
    int32_t key;
    int64_t pixels;
};

TEST_F(WindowBlitTest, TheLogCountsThePixelsWrittenAfterClipping) {
    // 4 x 2: row 0 is opaque, black, opaque, opaque; row 1 is black, opaque, black, black.
    const Picture p{4, 2, {0x1111, 0, 0x2222, 0x3333, 0, 0x4444, 0, 0}};
    const int32_t surface = Make(p);
    const PixelCase cases[] = {
        {"opaque, whole", {10, 10, 4, 2, 0, 0}, 0, 8},
        {"keyed, whole", {10, 10, 4, 2, 0, 0}, 1, 4},
        {"keyed, cut by the left edge", {-1, 10, 4, 2, 0, 0}, 1, 3},
        {"keyed, cut by the bottom edge", {10, 479, 4, 2, 0, 0}, 1, 3},
        {"keyed, source past the surface", {10, 10, 9, 9, 2, 0}, 1, 2},
        {"opaque, cut by the right edge", {638, 10, 4, 2, 0, 0}, 0, 4},
        {"off the screen", {640, 10, 4, 2, 0, 0}, 1, 0},
    };
    ddEnableBlitLog(true);
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        ddClearBlitLog();
        ddSafeBltFast(0, c.blit.dx, c.blit.dy, c.blit.w, c.blit.h, kScreenWidth, kScreenHeight,
                      surface, c.blit.sx, c.blit.sy, 0, 0, c.key);
        EXPECT_EQ(ddBlitLogPixels(), c.pixels);
    }
    ddClearBlitLog();
    ddSafeBltFast(0, 0, 0, 4, 2, kScreenWidth, kScreenHeight, surface, 0, 0, 0, 0, 1);
    ddSafeBltFast(0, 0, 0, 4, 2, kScreenWidth, kScreenHeight, surface, 0, 0, 0, 0, 0);
    EXPECT_EQ(ddBlitLogPixels(), 12) << "the blits since the last clear add up";
    ddEnableBlitLog(false);
    ddClearBlitLog();
    ddSafeBltFast(0, 0, 0, 4, 2, kScreenWidth, kScreenHeight, surface, 0, 0, 0, 0, 0);
    EXPECT_EQ(ddBlitLogPixels(), 0) << "nothing is counted while the log is off";
}

}  // namespace
