#include "presentation/canvas.h"

#include "platform/text_canvas.h"

namespace {
// While on, nothing is printed (a look-ahead's messages are never seen); not game state.
bool dryRun = false;
}  // namespace

void ClearCanvas() {
    if (!dryRun) CanvasClear();
    theWorld.canvas.cursorX = 0;
    theWorld.canvas.cursorY = 0;
}

void SetCanvasColour(Rgb c) { theWorld.canvas.colour = c; }
void SetCanvasFontSize(int16_t p) { theWorld.canvas.points = p; }

void SetCanvasCursor(int16_t x, int16_t y) {
    theWorld.canvas.cursorX = x;
    theWorld.canvas.cursorY = y;
}

void PrintLine(const char* text) {
    CanvasState& c = theWorld.canvas;
    const int32_t lineHeight = dryRun ? CanvasLineHeight(c.points)
                                      : CanvasPrint(c.cursorX, c.cursorY, c.points, c.colour.r,
                                                    c.colour.g, c.colour.b, text);
    c.cursorX = 0;
    c.cursorY = static_cast<int16_t>(c.cursorY + lineHeight);
}

void SetCanvasDryRun(bool on) { dryRun = on; }
