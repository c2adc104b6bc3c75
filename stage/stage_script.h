#pragma once
// The stage script: an invisible entity whose tick is the stage clock. On every frame it sets
// the scroll step and, by the clock's phase, spawns the scenery and the enemies.

#include <cstdint>

struct Game;

int16_t SpawnStageScript(Game& game);
int16_t UpdateStageScript(Game& game, int16_t i);
