#pragma once
// The score display: draws the world's score from the digit sheet "数字.bmp" at (100, 30).

#include <cstdint>

struct Game;

// Creates the display; -1 when the pool is full.
int16_t SpawnScoreBoard(Game& game);
// Draws at most seven digits of the score, units at the right, no leading zeros, and the label.
int16_t UpdateScoreBoard(Game& game, int16_t i);
