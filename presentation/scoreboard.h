#pragma once
// The score display: draws `score` from the digit sheet "数字.bmp" at (100, 30).

#include <cstdint>

// Creates the display; -1 when the pool is full.
int16_t SpawnScoreBoard();
// Draws at most seven digits of `score`, units at the right, no leading zeros, and the label.
void UpdateScoreBoard(int16_t i);
