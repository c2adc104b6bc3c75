#pragma once
// The hidden text canvas on which Japanese text is printed before it is captured into a sprite
// slot. Colour, font size and print cursor keep their values from one use to the next.

#include <cstdint>

#include "entities/world.h"

// Erases the whole image to black and puts the cursor at (0, 0).
void ClearCanvas();
void SetCanvasColour(Rgb colour);
void SetCanvasFontSize(int16_t points);
void SetCanvasCursor(int16_t x, int16_t y);
// Draws the text with its top left at the cursor; the cursor then goes to x = 0 and one line of
// the current font lower.
void PrintLine(const char* text);
// While on, nothing is drawn on the canvas (the cursor still moves by whole lines): a
// look-ahead's messages are never seen.
void SetCanvasDryRun(bool on);
