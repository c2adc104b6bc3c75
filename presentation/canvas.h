#pragma once
// The hidden text canvas on which Japanese text is printed before it is captured into a sprite
// slot. Colour, font size and print cursor keep their values from one use to the next. Each
// operation is a command of the tick's list (presentation/frame_list.h), carried out when the
// list is played.

#include <cstdint>

#include "presentation/texts.h"

struct Game;

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kMenuPink{255, 128, 128};

// Erases the whole image to black and puts the cursor at (0, 0).
void ClearCanvas(Game& game);
void SetCanvasColour(Game& game, Rgb colour);
void SetCanvasFontSize(Game& game, int16_t points);
void SetCanvasCursor(Game& game, int16_t x, int16_t y);
// Draws the text with its top left at the cursor; the cursor then goes to x = 0 and one line of
// the current font lower. The text must outlive the tick: a literal or a line of the text table.
void PrintLine(Game& game, const char* text);
// The same with a line of the text table, looked up when the list is played: in the language and
// with the hints in use then, and again when the texts on show are made anew
// (RemakeTextsOnShow, presentation/frame_list.h).
void PrintLine(Game& game, TextId line);
