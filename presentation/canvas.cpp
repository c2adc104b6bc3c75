#include "presentation/canvas.h"

#include "presentation/frame_list.h"

void ClearCanvas(Game& game) { Append(game.list, {.op = Op::CanvasClear}); }

void SetCanvasColour(Game& game, Rgb c) {
    // Packed as 0xRRGGBB, so kMenuPink (255, 128, 128) becomes 0xFF8080.
    Append(game.list, {.op = Op::CanvasColour, .value = (c.r << 16) | (c.g << 8) | c.b});
}

void SetCanvasFontSize(Game& game, int16_t points) {
    Append(game.list, {.op = Op::CanvasFontSize, .value = points});
}

void SetCanvasCursor(Game& game, int16_t x, int16_t y) {
    // The position travels in dx and dy, a blit's destination fields.
    Append(game.list, {.op = Op::CanvasCursor, .dx = x, .dy = y});
}

void PrintLine(Game& game, const char* text) {
    Append(game.list, {.op = Op::CanvasPrint, .text = text});
}

void PrintLine(Game& game, TextId line) {
    Append(game.list, {.op = Op::CanvasPrint, .value = TextLineValue(line)});
}
