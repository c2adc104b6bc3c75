/*
 * Scans the text canvas for nonzero pixels and gives tests their count and bounding box. The
 * fixture tries the font once per suite and keeps the outcome, which each test's set-up asserts.
 */
#include "support/canvas_ink.h"

#include <algorithm>

bool CanvasFontTest::fontOpened_ = false;
std::string CanvasFontTest::fontError_;

CanvasInk InkOf(int32_t firstRow, int32_t lastRow) {
    // With nothing lit the defaults stay: count 0, top at kCanvasHeight and bottom at -1, an
    // inverted box.
    CanvasInk ink;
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

CanvasInk PrintAlone(int32_t x, int32_t y, int32_t points, const char* line) {
    CanvasClear();
    CanvasPrint(x, y, points, 255, 255, 255, line);
    return InkOf();
}

std::vector<uint16_t> CanvasCopy() {
    return {CanvasPixels(), CanvasPixels() + kCanvasWidth * kCanvasHeight};
}

void CanvasFontTest::SetUpTestSuite() {
    fontError_.clear();
    fontOpened_ = CanvasOpenFont(&fontError_);
}

void CanvasFontTest::SetUp() {
    ASSERT_TRUE(fontOpened_) << fontError_;
    CanvasClear();
}
