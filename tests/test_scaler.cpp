// The software scaler: colours as the window's pixels hold them, where the frame lands, and a
// few pixels of a frame enlarged twice and shrunk to half.

#include <gtest/gtest.h>

#include <vector>

#include "platform/scaler.h"

namespace {

// The masks stand in the order red, green, blue, alpha. A zero alpha mask means that the layout
// has no alpha bits to fill.
constexpr PixelLayout kArgb8888{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
constexpr PixelLayout kXrgb8888{0x00FF0000, 0x0000FF00, 0x000000FF, 0};
constexpr PixelLayout kRgb565{0xF800, 0x07E0, 0x001F, 0};
constexpr PixelLayout kRgb555{0x7C00, 0x03E0, 0x001F, 0};
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;
constexpr uint16_t kBlue = 0x001F;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint32_t kBar = 0x12345678;  // whatever the bars held before

// A 5-bit value v widens to v * 8 + v / 4 and a 6-bit one to v * 4 + v / 16. So 0x8410, with red
// 16, green 32 and blue 16, becomes 0x84, 0x82, 0x84, and full white reaches 0xFF instead of
// stopping at 0xF8.
TEST(Scaler, ColoursAreWidenedByRepeatingTheirTopBits) {
    const struct {
        const char* name;
        PixelLayout layout;
        uint16_t rgb565;
        uint32_t pixel;
    } cases[] = {
        {"argb white", kArgb8888, kWhite, 0xFFFFFFFF},
        {"argb black is opaque", kArgb8888, 0x0000, 0xFF000000},
        {"argb red", kArgb8888, kRed, 0xFFFF0000},
        {"argb lowest steps", kArgb8888, 0x0841, 0xFF080808},
        {"argb mid grey", kArgb8888, 0x8410, 0xFF848284},
        {"xrgb blue", kXrgb8888, kBlue, 0x000000FF},
        {"xrgb sky", kXrgb8888, 0x075F, 0x0000EBFF},
        {"rgb565 is itself", kRgb565, 0x075F, 0x075F},
        {"rgb555 white", kRgb555, kWhite, 0x7FFF},
        {"rgb555 green loses its lowest bit", kRgb555, 0x0020, 0x0000},
    };
    for (const auto& c : cases) {
        // The layout is kept by the scaler and not passed to the conversion, so it must be set
        // before each colour or frame is converted.
        UseColourLayout(c.layout);
        EXPECT_EQ(ScalerColour(c.rgb565), c.pixel) << c.name;
    }
}

// Placement holds left, top, width, height and scale, where scale 0 means shrunk. For 1920 x 1080
// the width allows 3 and the height only 2, so the picture is 1280 x 960 with bars of 320 and 60.
// For 639 x 479 the height decides: 479 * 4 / 3 rounds down to 638.
TEST(Scaler, TheFrameIsPlacedByWholePixelsOrShrunkTo4By3) {
    const struct {
        int width, height;
        Placement placement;
    } cases[] = {
        {640, 480, {0, 0, 640, 480, 1}},
        {1920, 1080, {320, 60, 1280, 960, 2}},
        {1300, 1000, {10, 20, 1280, 960, 2}},
        {2000, 1500, {40, 30, 1920, 1440, 3}},
        {320, 480, {0, 120, 320, 240, 0}},
        {639, 479, {0, 0, 638, 479, 0}},
        {0, 0, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceIn(c.width, c.height), c.placement) << c.width << " x " << c.height;
    }
}

TEST(Scaler, EnlargedTwiceEachPixelIsASquareBetweenUntouchedBars) {
    std::vector<uint16_t> frame(kFrameWidth * kFrameHeight, kWhite);
    frame[0] = kRed;
    frame[1] = kGreen;
    frame[kFrameWidth] = kBlue;
    frame.back() = kRed;
    constexpr int kWidth = 1300;
    constexpr int kHeight = 1000;
    // Filled with a value that no converted colour here equals, so any write into the bars shows
    // up.
    std::vector<uint32_t> picture(kWidth * kHeight, kBar);
    UseColourLayout(kXrgb8888);
    const Placement placement = PlaceIn(kWidth, kHeight);
    // The row length is given in bytes, not pixels, followed by the bytes per pixel.
    const PixelTarget target{reinterpret_cast<uint8_t*>(picture.data()), kWidth * 4, 4};
    ScaleFrameInto(frame.data(), target, placement);
    const auto at = [&](int x, int y) { return picture[static_cast<size_t>(y * kWidth + x)]; };
    const struct {
        int x, y;
        uint32_t pixel;
    } cases[] = {
        {10, 20, 0xFF0000},   {11, 21, 0xFF0000},   {12, 20, 0x00FF00},   {13, 21, 0x00FF00},
        {10, 22, 0x0000FF},   {11, 23, 0x0000FF},   {14, 20, 0xFFFFFF},   {1288, 978, 0xFF0000},
        {1289, 979, 0xFF0000}, {1287, 979, 0xFFFFFF}, {9, 20, kBar},       {10, 19, kBar},
        {1290, 979, kBar},    {1289, 980, kBar},
    };
    for (const auto& c : cases) EXPECT_EQ(at(c.x, c.y), c.pixel) << c.x << "," << c.y;
}

TEST(Scaler, ShrunkToHalfEachPixelIsTheNearestOfTheFrame) {
    std::vector<uint16_t> frame(kFrameWidth * kFrameHeight);
    // Cut to 16 bits, neighbouring pixels still differ both along a row and between rows, so
    // picking the wrong neighbour would be noticed.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint16_t>(i * 7919);
    constexpr int kWidth = 320;
    constexpr int kHeight = 240;
    std::vector<uint16_t> picture(kWidth * kHeight, 0);
    // With this layout colours pass through unchanged, so the picture can be compared directly
    // with the frame.
    UseColourLayout(kRgb565);
    const Placement placement = PlaceIn(kWidth, kHeight);
    ASSERT_EQ(placement.scale, 0);
    const PixelTarget target{reinterpret_cast<uint8_t*>(picture.data()), kWidth * 2, 2};
    ScaleFrameInto(frame.data(), target, placement);
    const struct {
        int x, y;
    } cases[] = {{0, 0}, {1, 0}, {0, 1}, {160, 120}, {319, 0}, {0, 239}, {319, 239}, {123, 45}};
    for (const auto& c : cases) {
        // Picture pixel (x, y) must come from frame pixel (2x, 2y), without blending: (319, 239)
        // reads (638, 478), not the frame's last pixel.
        const uint16_t expected = frame[static_cast<size_t>(2 * c.y * kFrameWidth + 2 * c.x)];
        EXPECT_EQ(picture[static_cast<size_t>(c.y * kWidth + c.x)], expected) << c.x << "," << c.y;
    }
}

}  // namespace
