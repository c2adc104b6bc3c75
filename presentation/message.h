#pragma once
// The message board: one entity of kind Message whose picture is the Message slot of the sprite
// table, through which every text of a game is shown. ReleaseSprite of that slot hides it again.

#include <cstdint>
#include <initializer_list>

#include "core/kinds.h"
#include "presentation/canvas.h"
#include "presentation/texts.h"

struct Game;

constexpr int16_t kMessageSlot = Kind::Message;

// Replaces the board's text: releases the slot, clears the canvas, prints the lines (one to
// three) from (0, 0) one line height apart, and captures the canvas into the slot. The lines
// must outlive the tick: literals, or lines of the text table.
void ShowMessage(Game& game, std::initializer_list<const char*> lines, Rgb colour = kWhite,
                 int16_t points = 18);
// The same with the lines of the text table, in the language chosen.
void ShowMessage(Game& game, std::initializer_list<TextId> lines, Rgb colour = kWhite,
                 int16_t points = 18);

// Creates the board at (x, y); takes no sprite reference. -1 when the pool is full.
int16_t SpawnMessage(Game& game, int16_t x, int16_t y);
// Draws the whole capture of the slot at the board's position, keyed; nothing while hidden.
int16_t UpdateMessage(Game& game, int16_t i);
