#pragma once
// The message board: one entity of kind Message whose picture is sprite slot 19, through which
// every text of a game is shown. ReleaseSprite(19) hides it again.

#include <cstdint>
#include <initializer_list>

#include "presentation/canvas.h"
#include "presentation/texts.h"

constexpr int16_t kMessageSlot = 19;

// Replaces the board's text: releases slot 19, clears the canvas, prints the lines (one to
// three) from (0, 0) one line height apart, and captures the canvas into slot 19.
void ShowMessage(std::initializer_list<const char*> lines, Rgb colour = kWhite,
                 int16_t points = 18);
// The same with the lines of the text table, in the language chosen.
void ShowMessage(std::initializer_list<TextId> lines, Rgb colour = kWhite, int16_t points = 18);

// Creates the board at (x, y); takes no sprite reference. -1 when the pool is full.
int16_t SpawnMessage(int16_t x, int16_t y);
// Draws the whole capture of slot 19 at the board's position, keyed; nothing while hidden.
void UpdateMessage(int16_t i);
