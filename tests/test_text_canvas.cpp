// The text canvas: lines keep inside their band and the canvas, nothing of a line is cut, and
// the ink is one solid colour that is never the key.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/text_canvas.h"

namespace {

constexpr int32_t kMenuPoints = 20;
constexpr int32_t kStoryPoints = 18;
constexpr int32_t kMenuBandRows = 30;
constexpr uint8_t kInkR = 255, kInkG = 200, kInkB = 100;
constexpr uint16_t kInk = ((kInkR >> 3) << 11) | ((kInkG >> 2) << 5) | (kInkB >> 3);

const char* const kMenuLines[] = {
    "ゲームスタート", "設定", "シフトキーを押してね。", "コントロールキーで終了します。",
    "効果音", "音楽", "コントロールキーで戻ります。", "あり", "なし", "ゲーム中の操作",
    "十字キーでルミポの移動", "シフトキーでハートを発射します。", "難易度", "易しい", "普通",
    "難しい",
};

const char* const kStoryLines[] = {
    "この世界の人々の心はすさんでいました。",       // 19 characters
    "人々の心を救うことはできるのでしょうか？",     // 20 characters
};

// The lit part of the canvas.
struct Ink {
    int32_t count = 0;
    int32_t top = kCanvasHeight;
    int32_t bottom = -1;
    int32_t left = kCanvasWidth;
    int32_t right = -1;
};

Ink InkOf(int32_t firstRow = 0, int32_t lastRow = kCanvasHeight - 1) {
    Ink ink;
    const uint16_t* pixels = CanvasPixels();
    for (int32_t y = firstRow; y <= lastRow; ++y) {
        for (int32_t x = 0; x < kCanvasWidth; ++x) {
            if (pixels[y * kCanvasWidth + x] == 0) continue;
            ++ink.count;
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

Ink PrintAlone(int32_t x, int32_t y, int32_t points, const char* line) {
    CanvasClear();
    CanvasPrint(x, y, points, kInkR, kInkG, kInkB, line);
    return InkOf();
}

class TextCanvasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        fontOpened_ = CanvasOpenFont(&error);
        fontError_ = error;
    }
    void SetUp() override {
        ASSERT_TRUE(fontOpened_) << fontError_;
        CanvasClear();
    }
    static bool fontOpened_;
    static std::string fontError_;
};
bool TextCanvasTest::fontOpened_ = false;
std::string TextCanvasTest::fontError_;

// Printed at the top, every menu line keeps its ink in the 30 rows under the cursor; printed
// lower down it makes exactly as many pixels, so nothing was cut off at the top either.
TEST_F(TextCanvasTest, MenuLinesStayInsideTheirBand) {
    constexpr int32_t kLowerCursor = 100;
    for (const char* line : kMenuLines) {
        SCOPED_TRACE(line);
        const Ink atTop = PrintAlone(0, 0, kMenuPoints, line);
        ASSERT_GT(atTop.count, 0);
        EXPECT_GE(atTop.top, 0);
        EXPECT_LT(atTop.bottom, kMenuBandRows);
        EXPECT_LT(atTop.right, kCanvasWidth - 1);
        const Ink lower = PrintAlone(0, kLowerCursor, kMenuPoints, line);
        EXPECT_EQ(lower.count, atTop.count);
        EXPECT_GE(lower.top, kLowerCursor);
        EXPECT_LT(lower.bottom, kLowerCursor + kMenuBandRows);
    }
}

TEST_F(TextCanvasTest, StoryLinesFitTheWidth) {
    for (const char* line : kStoryLines) {
        SCOPED_TRACE(line);
        const Ink ink = PrintAlone(0, 0, kStoryPoints, line);
        ASSERT_GT(ink.count, 0);
        EXPECT_LT(ink.right, kCanvasWidth - 1);  // clear of the edge: nothing was cut
    }
}

TEST_F(TextCanvasTest, ThreeStoryLinesFitTheHeight) {
    const int32_t lineHeight = CanvasLineHeight(kStoryPoints);
    ASSERT_GT(lineHeight, 0);
    const char* const lines[] = {kStoryLines[0], kStoryLines[1], kStoryLines[0]};
    int32_t y = 0;
    for (const char* line : lines) {
        EXPECT_EQ(CanvasPrint(0, y, kStoryPoints, kInkR, kInkG, kInkB, line), lineHeight);
        y += lineHeight;
    }
    const Ink all = InkOf();
    EXPECT_LT(all.bottom, kCanvasHeight - 1);
    // The last line has all its pixels: it is the same as the first, printed alone.
    const Ink lastLine = InkOf(2 * lineHeight, kCanvasHeight - 1);
    const Ink firstAlone = PrintAlone(0, 0, kStoryPoints, lines[0]);
    EXPECT_EQ(lastLine.count, firstAlone.count);
}

TEST_F(TextCanvasTest, InkIsOneSolidColourWithoutAFringe) {
    CanvasPrint(3, 5, kMenuPoints, kInkR, kInkG, kInkB, "シフトキーでハートを発射します。");
    CanvasPrint(3, 60, kStoryPoints, kInkR, kInkG, kInkB, kStoryLines[1]);
    const uint16_t* pixels = CanvasPixels();
    int32_t lit = 0;
    for (int32_t i = 0; i < kCanvasWidth * kCanvasHeight; ++i) {
        if (pixels[i] == 0) continue;
        ++lit;
        ASSERT_EQ(pixels[i], kInk) << "pixel " << i;
    }
    EXPECT_GT(lit, 0);
}

// Black text would vanish into the key; it must still show.
TEST_F(TextCanvasTest, BlackTextIsNeverTheKey) {
    CanvasPrint(0, 0, kMenuPoints, 0, 0, 0, "難易度");
    EXPECT_GT(InkOf().count, 0);
    CanvasClear();
    CanvasPrint(0, 0, kMenuPoints, 7, 3, 7, "難易度");
    EXPECT_GT(InkOf().count, 0);
}

TEST_F(TextCanvasTest, LinesPastTheEdgesAreCutThere) {
    struct Cursor {
        int32_t x, y;
    };
    const Cursor cursors[] = {{500, 200}, {-100, -15}, {-5, 190}, {520, -20}, {INT32_MIN, 0},
                              {0, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}};
    for (const Cursor& c : cursors) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        CanvasClear();
        CanvasPrint(c.x, c.y, kMenuPoints, kInkR, kInkG, kInkB, "コントロールキーで終了します。");
        const Ink ink = InkOf();
        if (ink.count > 0) {
            EXPECT_GE(ink.left, 0);
            EXPECT_LT(ink.right, kCanvasWidth);
        }
    }
}

TEST_F(TextCanvasTest, ClearErasesToBlack) {
    CanvasPrint(0, 0, kMenuPoints, kInkR, kInkG, kInkB, "設定");
    CanvasClear();
    EXPECT_EQ(InkOf().count, 0);
}

TEST_F(TextCanvasTest, CaptureCopiesTheWholeCanvas) {
    CanvasPrint(10, 10, kMenuPoints, kInkR, kInkG, kInkB, "ゲームスタート");
    const int32_t bitmap = CanvasCapture();
    ASSERT_NE(bitmap, 0);
    const BitmapPixels captured = GetBitmap(bitmap);
    ASSERT_EQ(captured.width, kCanvasWidth);
    ASSERT_EQ(captured.height, kCanvasHeight);
    constexpr int32_t kArea = kCanvasWidth * kCanvasHeight;
    const std::vector<uint16_t> canvas(CanvasPixels(), CanvasPixels() + kArea);
    const std::vector<uint16_t> copy(captured.pixels, captured.pixels + kArea);
    EXPECT_EQ(copy, canvas);
    CanvasClear();  // the capture is a copy
    EXPECT_EQ(std::vector<uint16_t>(captured.pixels, captured.pixels + 100),
              std::vector<uint16_t>(canvas.begin(), canvas.begin() + 100));
}

TEST_F(TextCanvasTest, PrintReturnsTheLineHeight) {
    for (const int32_t points : {kStoryPoints, kMenuPoints}) {
        const int32_t lineHeight = CanvasLineHeight(points);
        EXPECT_GE(lineHeight, CanvasPixelSize(points));
        EXPECT_EQ(CanvasPrint(0, 0, points, 255, 255, 255, "あり"), lineHeight);
        EXPECT_EQ(CanvasPrint(0, 0, points, 255, 255, 255, ""), lineHeight);
    }
    EXPECT_GT(CanvasLineHeight(kMenuPoints), CanvasLineHeight(kStoryPoints));
}

}  // namespace
