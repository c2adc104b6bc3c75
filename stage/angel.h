#pragma once
// The angel ルミポ, the player's character: moved with the arrows, firing hearts with Shift,
// struck by a single enemy shot (through its latch), then dying and ending the game.

#include <cstdint>

struct Game;

#include "stage/angel_shared.h"

// Sets loveCount = 0 and focusIndex = the new index.
int16_t SpawnAngel(Game& game, int16_t x, int16_t y);
int16_t UpdateAngel(Game& game, int16_t i);
void AngelControl(Game& game, int16_t i);
void AngelDying(Game& game, int16_t i);
