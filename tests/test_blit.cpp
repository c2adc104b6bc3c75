// Blits onto the back buffer: clipping at every edge, keyed and opaque copies, source
// rectangles past their surface, sizes and positions of any value, and the pixel count; and keyed
// blits of the same columns of a surface again and again, as sprite strips are drawn a frame at
// a time, each compared with the blit's plain meaning drawn pixel by pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "render/display.h"

namespace {

constexpr uint16_t kBackground = 0x075F;  // sky blue, so copied key pixels show
constexpr int32_t kTestSlot = 3;          // a slot for images the game makes itself
constexpr int32_t kScreenArea = kScreenWidth * kScreenHeight;

struct Picture {
    int32_t width;
    int32_t height;
    std::vector<uint16_t> pixels;
    uint16_t At(int64_t x, int64_t y) const { return pixels[y * width + x]; }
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

// Every pixel different and none black.
Picture SolidPicture(int32_t width, int32_t height) {
    return MakePicture(width, height, 0x8000, [](int32_t, int32_t) { return false; });
}

// Key pixels scattered over the picture, in runs of every length at row ends and inside.
Picture HolePicture(int32_t width, int32_t height) {
    return MakePicture(width, height, 0x8000,
                       [](int32_t x, int32_t y) { return (x * 7 + y * 3) % 5 < 2; });
}

// Runs of every length from 1 to 40 pixels, and gaps of 1 to 6, shifting from row to row.
Picture Strip(int32_t width, int32_t height, uint16_t base = 0x8000) {
    return MakePicture(width, height, base, [](int32_t x, int32_t y) {
        const int32_t phase = (x + 7 * y) % 47;
        return phase < 1 + y % 6;
    });
}

// The w x h rectangle at (sx, sy) of the surface, to (dx, dy) of the back buffer.
struct BlitArgs {
    int32_t dx, dy, w, h, sx, sy;
};

constexpr BlitKeying kBothKeyings[] = {BlitKeying::Opaque, BlitKeying::ColourKey};

const char* Named(BlitKeying keying) { return keying == BlitKeying::ColourKey ? "keyed" : "opaque"; }

// The plain meaning of a blit, pixel by pixel, drawn onto a screen: a screen pixel inside the
// destination rectangle takes the source pixel under it, when that is inside the surface (and,
// keyed, not black).
void DrawPlainly(std::vector<uint16_t>& screen, const Picture& source, const BlitArgs& a,
                 BlitKeying keying) {
    const int64_t top = std::max<int64_t>(a.dy, 0);
    const int64_t bottom = std::min<int64_t>(int64_t{a.dy} + a.h, kScreenHeight);
    const int64_t left = std::max<int64_t>(a.dx, 0);
    const int64_t right = std::min<int64_t>(int64_t{a.dx} + a.w, kScreenWidth);
    for (int64_t y = top; y < bottom; ++y) {
        for (int64_t x = left; x < right; ++x) {
            const int64_t u = a.sx + (x - a.dx);
            const int64_t v = a.sy + (y - a.dy);
            if (u < 0 || u >= source.width || v < 0 || v >= source.height) continue;
            const uint16_t pixel = source.At(u, v);
            if (keying == BlitKeying::ColourKey && pixel == kBlackPixel) continue;
            screen[y * kScreenWidth + x] = pixel;
        }
    }
}

std::vector<uint16_t> ExpectedScreen(const Picture& source, const BlitArgs& a, BlitKeying keying) {
    std::vector<uint16_t> screen(kScreenArea, kBackground);
    DrawPlainly(screen, source, a, keying);
    return screen;
}

std::vector<uint16_t> Screen() { return {BackBuffer(), BackBuffer() + kScreenArea}; }

// Where the first difference is, for a readable failure.
std::string FirstDifference(const std::vector<uint16_t>& actual,
                            const std::vector<uint16_t>& expected) {
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            return "first difference at (" + std::to_string(i % kScreenWidth) + ", " +
                   std::to_string(i / kScreenWidth) + ")";
        }
    }
    return "";
}

class BlitTest : public ::testing::Test {
protected:
    void SetUp() override { ClearBackBuffer(kBackground); }
    void TearDown() override {
        for (const Surface surface : made_) FreeSurface(surface);
        CountBlitPixels(false);
    }
    Surface MakeSurface(const Picture& picture) {
        const int32_t bitmap =
            StoreBitmap(kTestSlot, picture.pixels.data(), picture.width, picture.height);
        const Surface surface = ::MakeSurface(bitmap);
        EXPECT_NE(surface, Surface::None);
        made_.push_back(surface);
        return surface;
    }
    static void Blit(Surface surface, const BlitArgs& a, BlitKeying keying) {
        ::Blit(surface, {a.sx, a.sy, a.w, a.h}, {a.dx, a.dy}, keying);
    }
    std::vector<Surface> made_;
};

struct Rect {
    int32_t x, y, w, h;
};

struct EdgeCase {
    const char* name;
    BlitArgs args;
    Rect changed;     // exactly the screen pixels that must change
    int32_t fromX;    // the source pixel that lands on changed.x, changed.y
    int32_t fromY;
};

// A 6 x 5 surface drawn whole unless said otherwise.
const EdgeCase kEdgeCases[] = {
    {"inside", {100, 50, 6, 5, 0, 0}, {100, 50, 6, 5}, 0, 0},
    {"left edge", {-2, 10, 6, 5, 0, 0}, {0, 10, 4, 5}, 2, 0},
    {"top edge", {10, -3, 6, 5, 0, 0}, {10, 0, 6, 2}, 0, 3},
    {"right edge", {637, 10, 6, 5, 0, 0}, {637, 10, 3, 5}, 0, 0},
    {"bottom edge", {10, 478, 6, 5, 0, 0}, {10, 478, 6, 2}, 0, 0},
    {"top left corner", {-5, -4, 6, 5, 0, 0}, {0, 0, 1, 1}, 5, 4},
    {"bottom right corner", {639, 479, 6, 5, 0, 0}, {639, 479, 1, 1}, 0, 0},
    {"part of the surface", {20, 30, 2, 3, 3, 1}, {20, 30, 2, 3}, 3, 1},
    {"source past the right", {20, 30, 6, 5, 4, 0}, {20, 30, 2, 5}, 4, 0},
    {"source past the bottom", {20, 30, 6, 5, 0, 3}, {20, 30, 6, 2}, 0, 3},
    {"negative source x", {20, 30, 6, 5, -2, 0}, {22, 30, 4, 5}, 0, 0},
    {"negative source y", {20, 30, 6, 5, 0, -3}, {20, 33, 6, 2}, 0, 0},
    {"negative source and left edge", {-1, 30, 6, 5, -2, 0}, {1, 30, 4, 5}, 0, 0},
    {"huge size", {30, 40, INT32_MAX, INT32_MAX, 0, 0}, {30, 40, 6, 5}, 0, 0},
};

TEST_F(BlitTest, ClipsAtEveryEdgeChangingExactlyTheVisiblePixels) {
    const Picture picture = SolidPicture(6, 5);
    const Surface surface = MakeSurface(picture);
    for (const EdgeCase& edge : kEdgeCases) {
        SCOPED_TRACE(edge.name);
        ClearBackBuffer(kBackground);
        Blit(surface, edge.args, BlitKeying::Opaque);
        const std::vector<uint16_t> screen = Screen();
        for (int32_t y = 0; y < kScreenHeight; ++y) {
            for (int32_t x = 0; x < kScreenWidth; ++x) {
                const Rect& c = edge.changed;
                const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                const uint16_t expected =
                    inside ? picture.At(edge.fromX + x - c.x, edge.fromY + y - c.y) : kBackground;
                ASSERT_EQ(screen[y * kScreenWidth + x], expected) << "at " << x << ", " << y;
            }
        }
    }
}

struct NothingCase {
    const char* name;
    BlitArgs args;
};

const NothingCase kNothingCases[] = {
    {"wholly left", {-6, 10, 6, 5, 0, 0}},
    {"wholly right", {640, 10, 6, 5, 0, 0}},
    {"wholly above", {10, -5, 6, 5, 0, 0}},
    {"wholly below", {10, 480, 6, 5, 0, 0}},
    {"zero width", {10, 10, 0, 5, 0, 0}},
    {"zero height", {10, 10, 6, 0, 0, 0}},
    {"negative width", {10, 10, -6, 5, 0, 0}},
    {"negative height", {10, 10, 6, -5, 0, 0}},
    {"source wholly right of the surface", {10, 10, 6, 5, 6, 0}},
    {"source wholly below the surface", {10, 10, 6, 5, 0, 5}},
    {"source wholly left of the surface", {10, 10, 2, 5, -2, 0}},
    {"most negative position", {INT32_MIN, INT32_MIN, 6, 5, 0, 0}},
    {"most positive position", {INT32_MAX, INT32_MAX, 6, 5, 0, 0}},
    {"most negative size", {0, 0, INT32_MIN, INT32_MIN, 0, 0}},
    {"most negative source", {0, 0, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}},
    {"most positive source", {0, 0, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}},
};

TEST_F(BlitTest, RectanglesThatShowNothingTouchNothing) {
    const Surface surface = MakeSurface(SolidPicture(6, 5));
    const std::vector<uint16_t> untouched(kScreenArea, kBackground);
    for (const NothingCase& nothing : kNothingCases) {
        for (const BlitKeying keying : kBothKeyings) {
            SCOPED_TRACE(std::string(nothing.name) + ", " + Named(keying));
            ClearBackBuffer(kBackground);
            Blit(surface, nothing.args, keying);
            const std::vector<uint16_t> screen = Screen();
            EXPECT_EQ(screen, untouched) << FirstDifference(screen, untouched);
        }
    }
}

// Extremes that still show part of the surface, and ordinary cases, against the plain meaning.
const BlitArgs kSweepCases[] = {
    {0, 0, 9, 7, 0, 0},
    {-3, -2, 9, 7, 0, 0},
    {635, 476, 9, 7, 0, 0},
    {5, 5, 4, 3, 2, 2},
    {5, 5, 9, 7, -4, -3},
    {5, 5, 9, 7, 5, 4},
    {INT32_MIN, 0, INT32_MAX, 7, 0, 0},
    {-INT32_MAX + 9, 0, INT32_MAX, 7, -INT32_MAX + 9, 0},
    {0, INT32_MIN + 3, 9, INT32_MAX, 0, INT32_MIN + 3},
    {-5, -5, INT32_MAX, INT32_MAX, -2, -2},
    {INT32_MAX - 8, 0, 9, 7, 0, 0},
    {600, 400, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
    {638, 478, 9, 7, 0, 0},
};

TEST_F(BlitTest, KeyedAndOpaqueBlitsMatchThePlainMeaning) {
    const Picture picture = HolePicture(9, 7);
    const Surface surface = MakeSurface(picture);
    for (const BlitArgs& args : kSweepCases) {
        for (const BlitKeying keying : kBothKeyings) {
            SCOPED_TRACE(::testing::Message() << "dx " << args.dx << " dy " << args.dy << " w "
                                              << args.w << " h " << args.h << " sx " << args.sx
                                              << " sy " << args.sy << " " << Named(keying));
            ClearBackBuffer(kBackground);
            Blit(surface, args, keying);
            const std::vector<uint16_t> expected = ExpectedScreen(picture, args, keying);
            const std::vector<uint16_t> screen = Screen();
            EXPECT_EQ(screen, expected) << FirstDifference(screen, expected);
        }
    }
}

TEST_F(BlitTest, KeyedSkipsBlackWhileOpaqueCopiesIt) {
    const Surface surface = MakeSurface(Picture{4, 1, {0x1111, 0, 0, 0x2222}});
    Blit(surface, {10, 10, 4, 1, 0, 0}, BlitKeying::ColourKey);
    const uint16_t* row = BackBuffer() + 10 * kScreenWidth;
    EXPECT_EQ(row[10], 0x1111);
    EXPECT_EQ(row[11], kBackground);
    EXPECT_EQ(row[12], kBackground);
    EXPECT_EQ(row[13], 0x2222);
    Blit(surface, {10, 10, 4, 1, 0, 0}, BlitKeying::Opaque);
    EXPECT_EQ(row[11], 0);
    EXPECT_EQ(row[12], 0);
}

TEST_F(BlitTest, ABlitLeavesItsSourceAlone) {
    const Picture picture = HolePicture(9, 7);
    const Surface surface = MakeSurface(picture);
    Blit(surface, {-3, -3, 20, 20, -1, -1}, BlitKeying::Opaque);
    Blit(surface, {-3, -3, 20, 20, -1, -1}, BlitKeying::ColourKey);
    ClearBackBuffer(kBackground);
    const BlitArgs whole{0, 0, 9, 7, 0, 0};
    Blit(surface, whole, BlitKeying::Opaque);
    EXPECT_EQ(Screen(), ExpectedScreen(picture, whole, BlitKeying::Opaque));
}

TEST_F(BlitTest, MissingSourcesDrawNothing) {
    const Surface freed = MakeSurface(SolidPicture(6, 5));
    FreeSurface(freed);
    made_.clear();
    const std::vector<uint16_t> untouched(kScreenArea, kBackground);
    for (const int32_t handle : {0, static_cast<int32_t>(freed), -1, 999, INT32_MAX, INT32_MIN}) {
        Blit(static_cast<Surface>(handle), {0, 0, 6, 5, 0, 0}, BlitKeying::Opaque);
        EXPECT_EQ(Screen(), untouched) << "surface " << handle;
    }
    FreeSurface(freed);
    EXPECT_EQ(SurfaceWidth(freed), 0) << "freeing it again changes nothing";
}

TEST_F(BlitTest, SurfacesCopyTheirBitmapAndReportItsSize) {
    Picture picture = SolidPicture(3, 2);
    const Surface surface = MakeSurface(picture);
    StoreBitmap(kTestSlot, std::vector<uint16_t>(6, 0x1234).data(), 3, 2);  // the slot moves on
    Blit(surface, {0, 0, 3, 2, 0, 0}, BlitKeying::Opaque);
    EXPECT_EQ(BackBuffer()[0], picture.pixels[0]);
    EXPECT_EQ(SurfaceWidth(surface), 3);
    EXPECT_EQ(SurfaceHeight(surface), 2);
    EXPECT_EQ(SurfaceWidth(Surface::None), 0);
    EXPECT_EQ(SurfaceHeight(Surface::None), 0);
    EXPECT_EQ(SurfaceWidth(static_cast<Surface>(999)), 0);
    EXPECT_EQ(::MakeSurface(0), Surface::None);
    EXPECT_EQ(::MakeSurface(-5), Surface::None);
}

TEST_F(BlitTest, AFullTableRefusesAndReusesFreedEntries) {
    const Picture picture = SolidPicture(1, 1);
    const int32_t bitmap = StoreBitmap(kTestSlot, picture.pixels.data(), 1, 1);
    constexpr int kMoreThanAnyTable = 100000;
    std::vector<Surface> surfaces;
    for (int i = 0; i < kMoreThanAnyTable; ++i) {
        const Surface surface = ::MakeSurface(bitmap);
        if (surface == Surface::None) break;
        surfaces.push_back(surface);
    }
    made_ = surfaces;
    ASSERT_FALSE(surfaces.empty());
    ASSERT_LT(surfaces.size(), static_cast<size_t>(kMoreThanAnyTable));
    const Surface freed = surfaces[surfaces.size() / 2];
    FreeSurface(freed);
    EXPECT_EQ(SurfaceWidth(freed), 0);
    EXPECT_EQ(::MakeSurface(bitmap), freed);
    EXPECT_EQ(::MakeSurface(bitmap), Surface::None);
}

TEST(Display, ClearFillsWithTheRawValue) {
    ClearBackBuffer(0x075F);
    const std::vector<uint16_t> screen = Screen();
    EXPECT_EQ(std::count(screen.begin(), screen.end(), 0x075F), kScreenArea);
}

const uint16_t* presented = nullptr;
int presentations = 0;
void CountPresentation(const uint16_t* pixels) {
    presented = pixels;
    ++presentations;
}

TEST(Display, FlipHandsTheBackBufferToThePresenter) {
    presentations = 0;
    Flip(nullptr);  // headless: nobody to show it
    EXPECT_EQ(presentations, 0);
    Flip(CountPresentation);
    EXPECT_EQ(presentations, 1);
    EXPECT_EQ(presented, BackBuffer());
}
// Keyed blits drawn one after another on the back buffer and by their plain meaning onto the
// expected screen, as the game draws a frame: every repeat of a surface's columns, every edge
// cut and every surface made anew draws exactly what a single blit would.
class RepeatedBlitTest : public BlitTest {
protected:
    void SetUp() override {
        BlitTest::SetUp();
        expected_.assign(kScreenArea, kBackground);
    }
    void Release(Surface surface) {
        FreeSurface(surface);
        made_.erase(std::find(made_.begin(), made_.end(), surface));
    }
    void Draw(Surface surface, const Picture& picture, const BlitArgs& a) {
        Blit(surface, a, BlitKeying::ColourKey);
        DrawPlainly(expected_, picture, a, BlitKeying::ColourKey);
    }
    void ExpectScreen() {
        const std::vector<uint16_t> screen = Screen();
        ASSERT_EQ(screen, expected_) << FirstDifference(screen, expected_);
    }
    void ClearBoth() {
        ClearBackBuffer(kBackground);
        expected_.assign(kScreenArea, kBackground);
    }

    std::vector<uint16_t> expected_;
};

TEST_F(RepeatedBlitTest, FramesOfAStripDrawnAgainAndAgainAcrossEveryEdge) {
    constexpr int32_t kFrame = 48;
    constexpr int32_t kFrames = 5;
    const Picture strip = Strip(kFrame * kFrames, 60);
    const Surface surface = MakeSurface(strip);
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

TEST_F(RepeatedBlitTest, PartsOfAFrameAndColumnsPastTheSurface) {
    const Picture strip = Strip(150, 80);
    const Surface surface = MakeSurface(strip);
    const BlitArgs blits[] = {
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
        for (const BlitArgs& b : blits) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " sx " << b.sx << " sy "
                                              << b.sy << " w " << b.w << " h " << b.h);
            ClearBoth();
            Draw(surface, strip, b);
            ExpectScreen();
        }
    }
}

TEST_F(RepeatedBlitTest, SpritesStandingAtTheEdgesFrameAfterFrame) {
    // The same cuts again and again, as a ship standing half off the screen and wave tiles at
    // both edges are drawn every frame, then the same frames moved so that they are not cut.
    const Picture strip = Strip(4 * 60, 50);
    const Surface surface = MakeSurface(strip);
    const BlitArgs standing[] = {
        {600, 100, 60, 50, 60, 0},   // cut by the right edge
        {-25, 200, 60, 50, 120, 0},  // cut by the left edge
        {-25, 300, 60, 50, 60, 10},  // the same columns, other rows
        {600, 400, 60, 50, 180, 0},
    };
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        ClearBoth();
        for (const BlitArgs& b : standing) Draw(surface, strip, b);
        ExpectScreen();
    }
    ClearBoth();
    for (const BlitArgs& b : standing) Draw(surface, strip, {300, b.dy, b.w, b.h, b.sx, b.sy});
    Draw(surface, strip, {610, 10, 60, 50, 60, 0});  // a deeper cut of columns cut before
    ExpectScreen();
}

TEST_F(RepeatedBlitTest, ASurfaceMadeAgainDrawsItsNewPicture) {
    const Picture first = Strip(64, 40, 0x8000);
    // The same size with its holes elsewhere, so that the old runs would show.
    const Picture second =
        MakePicture(64, 40, 0x4000, [](int32_t x, int32_t y) { return (x * 3 + y) % 5 == 0; });
    const Surface surface = MakeSurface(first);
    Draw(surface, first, {20, 20, 32, 40, 32, 0});
    ExpectScreen();
    Release(surface);
    ASSERT_EQ(MakeSurface(second), surface) << "the freed entry is handed out again";
    ClearBoth();
    Draw(surface, second, {20, 20, 32, 40, 32, 0});
    ExpectScreen();
}

// A freed surface keeps its pixels, runs and windows, and a surface made again of the very same
// picture takes them as they are: they must still draw it, also after everything kept of the
// windows has been emptied and filled with other pictures' runs while the surface was free.
TEST_F(RepeatedBlitTest, ASurfaceMadeAgainOfTheSamePictureDrawsItAsBefore) {
    constexpr int32_t kFrame = 48;
    constexpr int32_t kFrames = 5;
    constexpr int32_t kHugeSlot = 2;
    constexpr int32_t kDenseSlot = 1;
    const Picture strip = Strip(kFrame * kFrames, 60);
    // Runs of one pixel: the first has more than are ever kept at once, the second about half.
    const Picture huge = MakePicture(kScreenWidth, kScreenHeight, 0x2000,
                                     [](int32_t x, int32_t) { return x % 2 == 1; });
    const Picture dense =
        MakePicture(40, 820, 0x4000, [](int32_t x, int32_t) { return x % 2 == 0; });
    // Made before the strip, so that they never take its entry.
    const Surface sh =
        ::MakeSurface(StoreBitmap(kHugeSlot, huge.pixels.data(), huge.width, huge.height));
    const Surface sd =
        ::MakeSurface(StoreBitmap(kDenseSlot, dense.pixels.data(), dense.width, dense.height));
    ASSERT_NE(sh, Surface::None);
    ASSERT_NE(sd, Surface::None);
    made_.push_back(sh);
    made_.push_back(sd);
    auto drawFrames = [&](Surface surface) {
        for (int32_t frame = 0; frame < kFrames; ++frame) {
            Draw(surface, strip, {100 + frame * 50, 100, kFrame, 60, frame * kFrame, 0});
            Draw(surface, strip, {-20, 200 + frame * 50, kFrame, 60, frame * kFrame, 0});
        }
    };
    for (const bool emptiedBetween : {false, true}) {
        SCOPED_TRACE(emptiedBetween ? "what is kept emptied and filled again between"
                                    : "nothing between");
        ClearBoth();
        const Surface surface = MakeSurface(strip);
        drawFrames(surface);
        ExpectScreen();
        Release(surface);
        ClearBoth();
        if (emptiedBetween) {
            Draw(sh, huge, {0, 0, kScreenWidth, kScreenHeight, 0, 0});
            Draw(sd, dense, {50, 0, 40, 480, 0, 0});
            Draw(sd, dense, {100, 0, 40, 480, 0, 300});
        }
        ASSERT_EQ(MakeSurface(strip), surface) << "the freed entry is handed out again";
        drawFrames(surface);
        ExpectScreen();
    }
}

TEST_F(RepeatedBlitTest, ManyColumnsAndPicturesWithMoreRunsThanAreKept) {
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
    const Picture strip = Strip(20 * 24, 30);         // more frames than a surface keeps
    const Surface sa = MakeSurface(a);
    const Surface sb = MakeSurface(b);
    const Surface sh = MakeSurface(huge);
    const Surface ss = MakeSurface(strip);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ClearBoth();
        Draw(sa, a, {0, 0, 40, 480, 0, 0});
        Draw(sb, b, {50, 0, 40, 480, 0, 0});
        Draw(sa, a, {100, 0, 40, 480, 0, 200});
        Draw(sh, huge, {0, 0, 640, 480, 0, 0});
        Draw(sb, b, {150, 0, 40, 480, 0, 300});
        for (int32_t frame = 0; frame < 24; ++frame) {
            const BlitArgs at{200 + (frame % 8) * 30, 300 + (frame / 8) * 40, 20, 30, frame * 20,
                              0};
            Draw(ss, strip, at);
        }
        ExpectScreen();
    }
}

TEST_F(RepeatedBlitTest, NearlyOpaqueScreensAndAPictureBiggerThanTheScreen) {
    // Five nearly opaque screens drawn in turn, whole and in part, each through windows of
    // thousands of runs, and a picture larger than the screen on every side.
    auto nearlyOpaque = [](int32_t width, int32_t height, uint16_t base) {
        return MakePicture(width, height, base,
                           [](int32_t x, int32_t y) { return (x + y) % 97 == 0; });
    };
    std::vector<Picture> screens;
    std::vector<Surface> made;
    for (uint16_t n = 0; n < 5; ++n) {
        const auto shade = static_cast<uint16_t>(0x1000 * (n + 1));
        screens.push_back(nearlyOpaque(kScreenWidth, kScreenHeight, shade));
        made.push_back(MakeSurface(screens.back()));
    }
    const Picture big = nearlyOpaque(1100, 1000, 0x7000);
    const Surface sb = MakeSurface(big);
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
    BlitArgs blit;
    BlitKeying keying;
    int64_t pixels;
};

TEST_F(BlitTest, TheCountIsOfThePixelsWrittenAfterClipping) {
    // 4 x 2: row 0 is opaque, black, opaque, opaque; row 1 is black, opaque, black, black.
    const Surface surface =
        MakeSurface(Picture{4, 2, {0x1111, 0, 0x2222, 0x3333, 0, 0x4444, 0, 0}});
    constexpr BlitKeying kOpaque = BlitKeying::Opaque;
    constexpr BlitKeying kKeyed = BlitKeying::ColourKey;
    const PixelCase cases[] = {
        {"opaque, whole", {10, 10, 4, 2, 0, 0}, kOpaque, 8},
        {"keyed, whole", {10, 10, 4, 2, 0, 0}, kKeyed, 4},
        {"keyed, cut by the left edge", {-1, 10, 4, 2, 0, 0}, kKeyed, 3},
        {"keyed, cut by the bottom edge", {10, 479, 4, 2, 0, 0}, kKeyed, 3},
        {"keyed, source past the surface", {10, 10, 9, 9, 2, 0}, kKeyed, 2},
        {"opaque, cut by the right edge", {638, 10, 4, 2, 0, 0}, kOpaque, 4},
        {"off the screen", {640, 10, 4, 2, 0, 0}, kKeyed, 0},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        CountBlitPixels(true);
        Blit(surface, c.blit, c.keying);
        EXPECT_EQ(BlitPixelsCounted(), c.pixels);
    }
    CountBlitPixels(true);
    Blit(surface, {0, 0, 4, 2, 0, 0}, kKeyed);
    Blit(surface, {0, 0, 4, 2, 0, 0}, kOpaque);
    EXPECT_EQ(BlitPixelsCounted(), 12) << "the blits since counting began add up";
    CountBlitPixels(false);
    Blit(surface, {0, 0, 4, 2, 0, 0}, kOpaque);
    EXPECT_EQ(BlitPixelsCounted(), 12) << "nothing is counted while counting is off";
    CountBlitPixels(true);
    EXPECT_EQ(BlitPixelsCounted(), 0) << "counting on again starts from 0";
}
}  // namespace
