#include "presentation/canvas.h"

#include "platform/text_canvas.h"

namespace {
// The canvas's font starts at 15.75 points; every use sets its own size before printing.
constexpr int16_t kStartPoints = 16;

Rgb colour = kWhite;
int16_t points = kStartPoints;
int16_t cursorX = 0;
int16_t cursorY = 0;
bool dryRun = false;
}  // namespace

void ClearCanvas() {
    if (!dryRun) CanvasClear();
    cursorX = 0;
    cursorY = 0;
}

void SetCanvasColour(Rgb c) { colour = c; }
void SetCanvasFontSize(int16_t p) { points = p; }

void SetCanvasCursor(int16_t x, int16_t y) {
    cursorX = x;
    cursorY = y;
}

void PrintLine(const char* text) {
    const int32_t lineHeight = dryRun ? CanvasLineHeight(points)
                                      : CanvasPrint(cursorX, cursorY, points, colour.r, colour.g,
                                                    colour.b, text);
    cursorX = 0;
    cursorY = static_cast<int16_t>(cursorY + lineHeight);
}

void SetCanvasDryRun(bool on) { dryRun = on; }

void ResetCanvasState() {
    dryRun = false;
    colour = kWhite;
    points = kStartPoints;
    cursorX = 0;
    cursorY = 0;
}
