#pragma once
// Scenery that drifts with the stage's scroll: clouds, islands and waves. Each spawner returns
// the new index, or -1 when the pool is full (then nothing else happens); each handler returns
// the index from which the walk continues.

#include <cstdint>

int16_t SpawnCloud(int16_t x, int16_t y, int16_t variant, int16_t backOnly);
int16_t SpawnIsland(int16_t x, int16_t y, int16_t variant);
int16_t SpawnWaves(int16_t x, int16_t y);

int16_t UpdateCloud(int16_t i);
int16_t UpdateIsland(int16_t i);
int16_t UpdateWaves(int16_t i);
