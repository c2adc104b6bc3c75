// Blits onto the back buffer: clipping at every edge, keyed and opaque copies, source
// rectangles past their surface, sizes and positions of any value, and the blit log.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "render/display.h"

namespace {

constexpr uint16_t kBackground = 0x075F;  // sky blue, so copied key pixels show
constexpr int32_t kTestSlot = 3;
constexpr int32_t kScreenArea = kScreenWidth * kScreenHeight;

struct Picture {
    int32_t width;
    int32_t height;
    std::vector<uint16_t> pixels;
    uint16_t At(int64_t x, int64_t y) const { return pixels[y * width + x]; }
};

// Every pixel different and none black.
Picture SolidPicture(int32_t width, int32_t height) {
    Picture picture{width, height, {}};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            picture.pixels.push_back(static_cast<uint16_t>(0x8000 + y * 64 + x + 1));
        }
    }
    return picture;
}

// Key pixels scattered over the picture, in runs of every length at row ends and inside.
Picture HolePicture(int32_t width, int32_t height) {
    Picture picture = SolidPicture(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if ((x * 7 + y * 3) % 5 < 2) picture.pixels[y * width + x] = 0;
        }
    }
    return picture;
}

struct BlitArgs {
    int32_t dx, dy, w, h, sx, sy;
    int32_t destW = kScreenWidth;
    int32_t destH = kScreenHeight;
};

// The plain meaning of a blit, pixel by pixel: a screen pixel inside the destination clip and
// inside the destination rectangle takes the source pixel under it, when that is inside the
// surface (and, keyed, not black).
std::vector<uint16_t> ExpectedScreen(const Picture& source, const BlitArgs& a, int32_t key) {
    std::vector<uint16_t> screen(kScreenArea, kBackground);
    const int64_t clipW = std::min<int64_t>(a.destW, kScreenWidth);
    const int64_t clipH = std::min<int64_t>(a.destH, kScreenHeight);
    for (int64_t y = 0; y < clipH; ++y) {
        for (int64_t x = 0; x < clipW; ++x) {
            const int64_t i = x - a.dx;
            const int64_t j = y - a.dy;
            if (i < 0 || i >= a.w || j < 0 || j >= a.h) continue;
            const int64_t u = a.sx + i;
            const int64_t v = a.sy + j;
            if (u < 0 || u >= source.width || v < 0 || v >= source.height) continue;
            const uint16_t pixel = source.At(u, v);
            if (key != 0 && pixel == 0) continue;
            screen[y * kScreenWidth + x] = pixel;
        }
    }
    return screen;
}

std::vector<uint16_t> Screen() {
    return std::vector<uint16_t>(ddBackBuffer(), ddBackBuffer() + kScreenArea);
}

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
    void SetUp() override {
        ASSERT_EQ(ddInit(0, kScreenWidth, kScreenHeight, 5), 1);
        ddClear(0, kBackground);
    }
    void TearDown() override {
        for (const int32_t surface : made_) ddReleaseSurface(surface);
        ddEnableBlitLog(false);
        ddClearBlitLog();
    }
    int32_t MakeSurface(const Picture& picture) {
        const int32_t bitmap =
            StoreBitmap(kTestSlot, picture.pixels.data(), picture.width, picture.height);
        const int32_t surface = ddCreateSurfaceFromBitmap(bitmap);
        EXPECT_NE(surface, 0);
        made_.push_back(surface);
        return surface;
    }
    static void Blit(int32_t surface, const BlitArgs& a, int32_t key) {
        ddSafeBltFast(0, a.dx, a.dy, a.w, a.h, a.destW, a.destH, surface, a.sx, a.sy, 0, 0, key);
    }
    std::vector<int32_t> made_;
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
    {"narrow destination", {97, 10, 6, 5, 0, 0, 100, 480}, {97, 10, 3, 5}, 0, 0},
    {"short destination", {10, 48, 6, 5, 0, 0, 640, 50}, {10, 48, 6, 2}, 0, 0},
    {"destination wider than the screen", {637, 10, 6, 5, 0, 0, 9999, 9999}, {637, 10, 3, 5}, 0, 0},
    {"huge size", {30, 40, INT32_MAX, INT32_MAX, 0, 0}, {30, 40, 6, 5}, 0, 0},
};

TEST_F(BlitTest, ClipsAtEveryEdgeChangingExactlyTheVisiblePixels) {
    const Picture picture = SolidPicture(6, 5);
    const int32_t surface = MakeSurface(picture);
    for (const EdgeCase& edge : kEdgeCases) {
        SCOPED_TRACE(edge.name);
        ddClear(0, kBackground);
        Blit(surface, edge.args, 0);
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
    {"zero destination", {10, 10, 6, 5, 0, 0, 0, 0}},
    {"negative destination", {10, 10, 6, 5, 0, 0, -640, -480}},
    {"destination narrower than the position", {10, 10, 6, 5, 0, 0, 10, 480}},
    {"most negative position", {INT32_MIN, INT32_MIN, 6, 5, 0, 0}},
    {"most positive position", {INT32_MAX, INT32_MAX, 6, 5, 0, 0}},
    {"most negative size", {0, 0, INT32_MIN, INT32_MIN, 0, 0}},
    {"most negative source", {0, 0, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}},
    {"most positive source", {0, 0, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}},
};

TEST_F(BlitTest, RectanglesThatShowNothingTouchNothing) {
    const int32_t surface = MakeSurface(SolidPicture(6, 5));
    const std::vector<uint16_t> untouched(kScreenArea, kBackground);
    for (const NothingCase& nothing : kNothingCases) {
        for (const int32_t key : {0, 1}) {
            SCOPED_TRACE(std::string(nothing.name) + (key ? ", keyed" : ", opaque"));
            ddClear(0, kBackground);
            Blit(surface, nothing.args, key);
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
    {638, 478, 9, 7, 0, 0, INT32_MAX, INT32_MAX},
    {100, 100, 9, 7, 0, 0, 104, 103},
};

TEST_F(BlitTest, KeyedAndOpaqueBlitsMatchThePlainMeaning) {
    const Picture picture = HolePicture(9, 7);
    const int32_t surface = MakeSurface(picture);
    for (const BlitArgs& args : kSweepCases) {
        for (const int32_t key : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "dx " << args.dx << " dy " << args.dy << " w "
                                              << args.w << " h " << args.h << " sx " << args.sx
                                              << " sy " << args.sy << " key " << key);
            ddClear(0, kBackground);
            Blit(surface, args, key);
            const std::vector<uint16_t> expected = ExpectedScreen(picture, args, key);
            const std::vector<uint16_t> screen = Screen();
            EXPECT_EQ(screen, expected) << FirstDifference(screen, expected);
        }
    }
}

TEST_F(BlitTest, KeyedSkipsBlackWhileOpaqueCopiesIt) {
    const int32_t surface = MakeSurface(Picture{4, 1, {0x1111, 0, 0, 0x2222}});
    ddSafeBitBlt(0, 10, 10, 4, 1, 640, 480, surface, 0, 0, 0, 0, 1);
    const uint16_t* row = ddBackBuffer() + 10 * kScreenWidth;
    EXPECT_EQ(row[10], 0x1111);
    EXPECT_EQ(row[11], kBackground);
    EXPECT_EQ(row[12], kBackground);
    EXPECT_EQ(row[13], 0x2222);
    ddSafeBitBlt(0, 10, 10, 4, 1, 640, 480, surface, 0, 0, 0, 0, 0);
    EXPECT_EQ(row[11], 0);
    EXPECT_EQ(row[12], 0);
}

TEST_F(BlitTest, BothBlitRoutinesDrawTheSame) {
    const Picture picture = HolePicture(9, 7);
    const int32_t surface = MakeSurface(picture);
    ddSafeBltFast(0, -2, 3, 9, 7, 640, 480, surface, 1, 0, 0, 0, 1);
    const std::vector<uint16_t> fast = Screen();
    ddClear(0, kBackground);
    ddSafeBitBlt(0, -2, 3, 9, 7, 640, 480, surface, 1, 0, 0, 0, 1);
    EXPECT_EQ(Screen(), fast);
}

TEST_F(BlitTest, ABlitLeavesItsSourceAlone) {
    const Picture picture = HolePicture(9, 7);
    const int32_t surface = MakeSurface(picture);
    Blit(surface, {-3, -3, 20, 20, -1, -1}, 0);
    Blit(surface, {-3, -3, 20, 20, -1, -1}, 1);
    ddClear(0, kBackground);
    const BlitArgs whole{0, 0, 9, 7, 0, 0};
    Blit(surface, whole, 0);
    EXPECT_EQ(Screen(), ExpectedScreen(picture, whole, 0));
}

TEST_F(BlitTest, OnlyTheBackBufferIsADestination) {
    const int32_t surface = MakeSurface(SolidPicture(6, 5));
    const std::vector<uint16_t> untouched(kScreenArea, kBackground);
    for (const int32_t dest : {surface, 1, -1, 999}) {
        ddSafeBltFast(dest, 0, 0, 6, 5, 640, 480, surface, 0, 0, 0, 0, 0);
        EXPECT_EQ(Screen(), untouched) << "dest " << dest;
    }
}

TEST_F(BlitTest, MissingSourcesDrawNothing) {
    const int32_t released = MakeSurface(SolidPicture(6, 5));
    ASSERT_EQ(ddReleaseSurface(released), 1);
    made_.clear();
    const std::vector<uint16_t> untouched(kScreenArea, kBackground);
    for (const int32_t source : {0, released, -1, 999, INT32_MAX, INT32_MIN}) {
        ddSafeBltFast(0, 0, 0, 6, 5, 640, 480, source, 0, 0, 0, 0, 0);
        EXPECT_EQ(Screen(), untouched) << "source " << source;
    }
    EXPECT_EQ(ddReleaseSurface(released), 0);
}

TEST_F(BlitTest, TheLogKeepsTheArgumentsAsAskedWithTheLabel) {
    const int32_t labelled = MakeSurface(SolidPicture(6, 5));
    const int32_t unlabelled = MakeSurface(SolidPicture(2, 2));
    ddSetSurfaceLabel(labelled, 17);
    ddEnableBlitLog(true);
    ddClearBlitLog();
    ddSafeBltFast(0, -7, 500, INT32_MAX, 3, 640, 480, labelled, -2, 9, 0, 0, 1);
    ddSafeBitBlt(0, 1, 2, 3, 4, 640, 480, unlabelled, 5, 6, 0, 0, 0);
    ddSafeBltFast(0, 8, 9, -1, 0, 640, 480, 999, 0, 0, 0, 0, 1);    // unknown source
    ddSafeBltFast(5, 10, 11, 6, 5, 640, 480, labelled, 0, 0, 0, 0, 0);  // not the back buffer
    ASSERT_EQ(ddBlitLogCount(), 4);
    const BlitRecord* log = ddBlitLog();
    const BlitRecord expected[] = {
        {17, -7, 500, INT32_MAX, 3, -2, 9, 1},
        {-1, 1, 2, 3, 4, 5, 6, 0},
        {-1, 8, 9, -1, 0, 0, 0, 1},
        {17, 10, 11, 6, 5, 0, 0, 0},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].label, expected[i].label);
        EXPECT_EQ(log[i].dx, expected[i].dx);
        EXPECT_EQ(log[i].dy, expected[i].dy);
        EXPECT_EQ(log[i].w, expected[i].w);
        EXPECT_EQ(log[i].h, expected[i].h);
        EXPECT_EQ(log[i].sx, expected[i].sx);
        EXPECT_EQ(log[i].sy, expected[i].sy);
        EXPECT_EQ(log[i].key, expected[i].key);
    }
    ddClearBlitLog();
    EXPECT_EQ(ddBlitLogCount(), 0);
}

TEST_F(BlitTest, TheLogIsOffUntilEnabled) {
    const int32_t surface = MakeSurface(SolidPicture(2, 2));
    ddEnableBlitLog(false);
    ddClearBlitLog();
    Blit(surface, {0, 0, 2, 2, 0, 0}, 0);
    EXPECT_EQ(ddBlitLogCount(), 0);
    EXPECT_EQ(ddBackBuffer()[0], SolidPicture(2, 2).pixels[0]);  // drawn all the same
}

TEST_F(BlitTest, AFullLogStillDraws) {
    const int32_t surface = MakeSurface(SolidPicture(2, 2));
    ddEnableBlitLog(true);
    ddClearBlitLog();
    constexpr int kManyBlits = 100000;
    int32_t last = -1;
    int blits = 0;
    for (; blits < kManyBlits && ddBlitLogCount() != last; ++blits) {
        last = ddBlitLogCount();
        Blit(surface, {0, 0, 1, 1, 0, 0}, 0);
    }
    ASSERT_LT(blits, kManyBlits) << "the log never filled";
    ddClear(0, kBackground);
    Blit(surface, {5, 5, 1, 1, 0, 0}, 0);
    EXPECT_EQ(ddBlitLogCount(), last);
    EXPECT_EQ(ddBackBuffer()[5 * kScreenWidth + 5], SolidPicture(2, 2).pixels[0]);
}

TEST_F(BlitTest, SurfacesCopyTheirBitmapAndReportItsSize) {
    Picture picture = SolidPicture(3, 2);
    const int32_t surface = MakeSurface(picture);
    StoreBitmap(kTestSlot, std::vector<uint16_t>(6, 0x1234).data(), 3, 2);  // the slot moves on
    Blit(surface, {0, 0, 3, 2, 0, 0}, 0);
    EXPECT_EQ(ddBackBuffer()[0], picture.pixels[0]);
    EXPECT_EQ(ddGetWidth(surface), 3);
    EXPECT_EQ(ddGetHeight(surface), 2);
    EXPECT_EQ(ddGetWidth(0), kScreenWidth);
    EXPECT_EQ(ddGetHeight(0), kScreenHeight);
    EXPECT_EQ(ddGetWidth(999), 0);
    EXPECT_EQ(ddCreateSurfaceFromBitmap(0), 0);
    EXPECT_EQ(ddCreateSurfaceFromBitmap(-5), 0);
}

TEST_F(BlitTest, AFullTableRefusesAndReusesFreedEntries) {
    const Picture picture = SolidPicture(1, 1);
    const int32_t bitmap = StoreBitmap(kTestSlot, picture.pixels.data(), 1, 1);
    constexpr int kMoreThanAnyTable = 100000;
    std::vector<int32_t> surfaces;
    for (int i = 0; i < kMoreThanAnyTable; ++i) {
        const int32_t surface = ddCreateSurfaceFromBitmap(bitmap);
        if (surface == 0) break;
        surfaces.push_back(surface);
    }
    made_ = surfaces;
    ASSERT_FALSE(surfaces.empty());
    ASSERT_LT(surfaces.size(), static_cast<size_t>(kMoreThanAnyTable));
    EXPECT_EQ(std::count(surfaces.begin(), surfaces.end(), 0), 0);
    const int32_t freed = surfaces[surfaces.size() / 2];
    ASSERT_EQ(ddReleaseSurface(freed), 1);
    EXPECT_EQ(ddCreateSurfaceFromBitmap(bitmap), freed);
    EXPECT_EQ(ddCreateSurfaceFromBitmap(bitmap), 0);
}

struct ColourCase {
    int32_t rgb;
    int32_t rgb565;
};

const ColourCase kColourCases[] = {
    {0x000000, 0x0000}, {0xFFFFFF, 0xFFFF}, {0xFF0000, 0xF800}, {0x00FF00, 0x07E0},
    {0x0000FF, 0x001F}, {0x123456, 0x11AA}, {0x070307, 0x0000}, {0x080408, 0x0821},
    {0x00C0FF, 0x061F},
};

TEST(Display, ColoursBecomeRgb565) {
    for (const ColourCase& colour : kColourCases) {
        EXPECT_EQ(ddColor(colour.rgb), colour.rgb565) << std::hex << colour.rgb;
    }
}

TEST(Display, ClearFillsWithTheRawValue) {
    ASSERT_EQ(ddInit(0, kScreenWidth, kScreenHeight, 5), 1);
    ddClear(0, 0x075F);
    const std::vector<uint16_t> screen = Screen();
    EXPECT_EQ(std::count(screen.begin(), screen.end(), 0x075F), kScreenArea);
}

const uint16_t* presented = nullptr;
int presentations = 0;
void CountPresentation(const uint16_t* pixels) {
    presented = pixels;
    ++presentations;
}

TEST(Display, FlipHandsTheFrameToThePresenterUntilQuit) {
    ASSERT_EQ(ddSetBitDepth(16), 1);
    ASSERT_EQ(ddInit(0, kScreenWidth, kScreenHeight, 5), 1);
    presentations = 0;
    ddFlip();  // headless: nobody to show it
    EXPECT_EQ(presentations, 0);
    ddSetPresenter(CountPresentation);
    ddFlip();
    EXPECT_EQ(presentations, 1);
    EXPECT_EQ(presented, ddBackBuffer());
    ddQuit();
    ddQuit();
    ddFlip();
    EXPECT_EQ(presentations, 1);
}

TEST(Display, AWindowHandleThatIsNotOpenCannotStartDrawing) {
    EXPECT_EQ(ddInit(12345, kScreenWidth, kScreenHeight, 5), 0);
    EXPECT_EQ(ddInit(0, kScreenWidth, kScreenHeight, 5), 1);
}

}  // namespace
