#pragma once
// The ordinary enemies and what becomes of them: minions, transports that drop minions, lovers
// (converted enemies flying to the angel) and the aimed enemy bullets.

#include <cstdint>

struct Game;

int16_t SpawnMinion(Game& game, int16_t x, int16_t y);
int16_t SpawnTransport(Game& game, int16_t x, int16_t y);
int16_t SpawnLover(Game& game, int16_t x, int16_t y);
// Refuses (returns -1, doing nothing) when (x, y) is less than 80 pixels from the angel's (x, y).
int16_t SpawnBullet(Game& game, int16_t x, int16_t y);

int16_t UpdateMinion(Game& game, int16_t i);
int16_t UpdateTransport(Game& game, int16_t i);
int16_t UpdateLover(Game& game, int16_t i);
int16_t UpdateBullet(Game& game, int16_t i);

// Clears one enemy shot touching entity i (a lover or the companion), leaving smoke, or big
// smoke for a cannonball; true when it did. The shot keeps its sprite reference: the picture
// goes at the next screen change.
bool ClearOneShot(Game& game, int16_t i);
