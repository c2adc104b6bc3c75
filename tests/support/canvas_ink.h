#pragma once
// Test support: where the text canvas is lit, and a fixture with the font open.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text_canvas.h"

// The lit part of the canvas, ink and outline: how many pixels, and their bounding box.
struct CanvasInk {
    int32_t count = 0;
    int32_t top = kCanvasHeight;
    int32_t bottom = -1;
    int32_t left = kCanvasWidth;
    int32_t right = -1;
};

// The lit part of the canvas's rows firstRow to lastRow.
CanvasInk InkOf(int32_t firstRow = 0, int32_t lastRow = kCanvasHeight - 1);
// Clears the canvas, prints the line in white with its top left at (x, y) and gives its ink.
CanvasInk PrintAlone(int32_t x, int32_t y, int32_t points, const char* line);

// A copy of the whole canvas.
std::vector<uint16_t> CanvasCopy();

// Opens the font once for the suite; every test starts on a cleared canvas.
class CanvasFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

private:
    static bool fontOpened_;
    static std::string fontError_;
};
