#pragma once
// The stage script: an invisible entity whose tick is the stage clock. On every frame it sets
// the scroll step and, by the clock's phase, spawns the scenery and the enemies.

#include <cstdint>

int16_t SpawnStageScript();
void UpdateStageScript(int16_t i);
