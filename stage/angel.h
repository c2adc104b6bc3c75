#pragma once
// The angel ルミポ, the player's character: moved with the arrows, firing hearts with Shift,
// struck by a single enemy shot (through its latch), then dying and ending the game.

#include <cstdint>

struct Entity;

#include "stage/angel_phase.h"

// Sets loveCount = 0 and focusIndex = the new index.
int16_t SpawnAngel(int16_t x, int16_t y);
void UpdateAngel(int16_t i);
// Keeps an angel-sized entity (the angel or the companion) on the screen: x within 0 to 384,
// y within 0 to 352.
void ClampToPlayArea(Entity& e);
void AngelControl(int16_t i);
void AngelDying(int16_t i);
