#pragma once
// The angel ルミポ, the player's character: moved with the arrows, firing hearts with Shift,
// struck by a single enemy shot (through its latch), then dying and ending the game.

#include <cstdint>

#include "stage/angel_shared.h"

// Sets loveCount = 0 and focusIndex = the new index.
int16_t SpawnAngel(int16_t x, int16_t y);
void UpdateAngel(int16_t i);
void AngelControl(int16_t i);
void AngelDying(int16_t i);
