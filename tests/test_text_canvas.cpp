// The text canvas: lines keep inside their band and the canvas, nothing of a line is cut, the
// ink is one solid colour that is never the key, and a dark outline rings it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/text_canvas.h"
#include "support/canvas_ink.h"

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

class TextCanvasTest : public CanvasFontTest {};

// Printed at the top, every menu line keeps its ink in the 30 rows under the cursor; printed
// lower down it makes exactly as many pixels, so nothing was cut off at the top either.
TEST_F(TextCanvasTest, MenuLinesStayInsideTheirBand) {
    constexpr int32_t kLowerCursor = 100;
    for (const char* line : kMenuLines) {
        SCOPED_TRACE(line);
        const CanvasInk atTop = PrintAlone(0, 0, kMenuPoints, line);
        ASSERT_GT(atTop.count, 0);
        EXPECT_GE(atTop.top, 0);
        EXPECT_LT(atTop.bottom, kMenuBandRows);
        EXPECT_LT(atTop.right, kCanvasWidth - 1);
        const CanvasInk lower = PrintAlone(0, kLowerCursor, kMenuPoints, line);
        EXPECT_EQ(lower.count, atTop.count);
        EXPECT_GE(lower.top, kLowerCursor);
        EXPECT_LT(lower.bottom, kLowerCursor + kMenuBandRows);
    }
}

TEST_F(TextCanvasTest, StoryLinesFitTheWidth) {
    for (const char* line : kStoryLines) {
        SCOPED_TRACE(line);
        const CanvasInk ink = PrintAlone(0, 0, kStoryPoints, line);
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
    const CanvasInk all = InkOf();
    EXPECT_LT(all.bottom, kCanvasHeight - 1);
    // The last line has all its pixels: it is the same as the first, printed alone.
    const CanvasInk lastLine = InkOf(2 * lineHeight, kCanvasHeight - 1);
    const CanvasInk firstAlone = PrintAlone(0, 0, kStoryPoints, lines[0]);
    EXPECT_EQ(lastLine.count, firstAlone.count);
}

// Whether any of the eight pixels around (x, y) holds the colour.
bool Touches(const uint16_t* pixels, int32_t x, int32_t y, uint16_t colour) {
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= kCanvasWidth ||
                ny >= kCanvasHeight) {
                continue;
            }
            if (pixels[ny * kCanvasWidth + nx] == colour) return true;
        }
    }
    return false;
}

// The ink is one solid colour without a fringe, ringed by a one-pixel outline of one dark
// colour that is not the key: no blank pixel touches the ink, and the outline touches nothing
// but ink and blank.
TEST_F(TextCanvasTest, InkIsOneSolidColourRingedByADarkOutline) {
    CanvasPrint(3, 5, kMenuPoints, kInkR, kInkG, kInkB, "シフトキーでハートを発射します。");
    CanvasPrint(3, 60, kStoryPoints, kInkR, kInkG, kInkB, kStoryLines[1]);
    CanvasPrint(3, 110, kMenuPoints, kInkR, kInkG, kInkB, "Press Shift to fire hearts.");
    const uint16_t* pixels = CanvasPixels();
    uint16_t outline = 0;
    int32_t inked = 0, outlined = 0;
    for (int32_t y = 0; y < kCanvasHeight; ++y) {
        for (int32_t x = 0; x < kCanvasWidth; ++x) {
            const uint16_t pixel = pixels[y * kCanvasWidth + x];
            if (pixel == kInk) {
                ++inked;
                continue;
            }
            const bool touchesInk = Touches(pixels, x, y, kInk);
            if (pixel == 0) {
                ASSERT_FALSE(touchesInk) << "blank beside the ink at " << x << ", " << y;
                continue;
            }
            if (outline == 0) outline = pixel;
            ASSERT_EQ(pixel, outline) << x << ", " << y;
            ASSERT_TRUE(touchesInk) << "outline away from the ink at " << x << ", " << y;
            ++outlined;
        }
    }
    EXPECT_GT(inked, 0);
    EXPECT_GT(outlined, 0);
    // Near black: each channel of the RGB565 colour in its lowest eighth.
    EXPECT_LT(outline >> 11, 4);
    EXPECT_LT((outline >> 5) & 0x3F, 8);
    EXPECT_LT(outline & 0x1F, 8);
}

// A line printed over another leaves the other's ink alone where its own outline falls: ink
// is only ever covered by ink.
TEST_F(TextCanvasTest, AnOutlineNeverCoversEarlierInk) {
    constexpr uint8_t kSecondR = 100, kSecondG = 255, kSecondB = 100;
    constexpr uint16_t kSecondInk =
        ((kSecondR >> 3) << 11) | ((kSecondG >> 2) << 5) | (kSecondB >> 3);
    CanvasPrint(0, 0, kMenuPoints, kInkR, kInkG, kInkB, "難易度 Difficulty");
    const std::vector<uint16_t> first = CanvasCopy();
    CanvasPrint(3, 4, kMenuPoints, kSecondR, kSecondG, kSecondB, "難易度 Difficulty");
    const uint16_t* pixels = CanvasPixels();
    int32_t kept = 0;
    for (int32_t i = 0; i < kCanvasWidth * kCanvasHeight; ++i) {
        if (first[i] != kInk) continue;
        ASSERT_TRUE(pixels[i] == kInk || pixels[i] == kSecondInk) << "pixel " << i;
        kept += pixels[i] == kInk;
    }
    EXPECT_GT(kept, 0);
}

// A line cut at one edge puts nothing of its outline on the far side of the image (a row's end
// is the next row's start).
TEST_F(TextCanvasTest, AnOutlineCutAtAnEdgeDoesNotWrapAround) {
    constexpr int32_t kFarColumns = 40;
    const char* line = "Press the Control key to quit.";
    const int32_t width = PrintAlone(0, 0, kMenuPoints, line).right + 1;
    const int32_t cutAtRight = kCanvasWidth - width / 2;
    EXPECT_GE(PrintAlone(cutAtRight, 50, kMenuPoints, line).left, cutAtRight - 1);
    EXPECT_LT(PrintAlone(-width / 2, 50, kMenuPoints, line).right, kCanvasWidth - kFarColumns);
    // At the very top and bottom rows as well.
    const CanvasInk top = PrintAlone(0, -10, kMenuPoints, line);
    EXPECT_LT(top.bottom, kCanvasHeight - kFarColumns);
    const CanvasInk bottom = PrintAlone(0, kCanvasHeight - 10, kMenuPoints, line);
    EXPECT_GT(bottom.top, kFarColumns);
}

// A line stamped from the rendering, once the ink cache is full, looks the same as the same
// line stamped from the cache.
TEST_F(TextCanvasTest, CachedAndUncachedLinesLookTheSame) {
    const char* line = "ルミポ Rumipo";
    CanvasClear();
    CanvasPrint(7, 9, kMenuPoints, kInkR, kInkG, kInkB, line);  // kept
    CanvasPrint(7, 9, kMenuPoints, kInkR, kInkG, kInkB, line);  // from the cache
    const std::vector<uint16_t> cached = CanvasCopy();
    CanvasCloseFont();
    std::string error;
    ASSERT_TRUE(CanvasOpenFont(&error)) << error;
    constexpr int kMoreThanTheCacheHolds = 80;
    for (int n = 0; n < kMoreThanTheCacheHolds; ++n) {
        CanvasPrint(0, 0, kStoryPoints, 255, 255, 255, ("line " + std::to_string(n)).c_str());
    }
    CanvasClear();
    CanvasPrint(7, 9, kMenuPoints, kInkR, kInkG, kInkB, line);
    const std::vector<uint16_t> rendered = CanvasCopy();
    EXPECT_EQ(rendered, cached);
    CanvasCloseFont();  // the other tests start with an empty cache again
    ASSERT_TRUE(CanvasOpenFont(&error)) << error;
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
        const CanvasInk ink = InkOf();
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
