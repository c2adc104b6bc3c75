#pragma once
// Scenery that drifts with the stage's scroll: clouds, islands and waves. Each spawner returns
// the new index, or -1 when the pool is full (then nothing else happens); each handler returns
// the index from which the walk continues.

#include <cstdint>

struct Game;

int16_t SpawnCloud(Game& game, int16_t x, int16_t y, int16_t variant, int16_t backOnly);
int16_t SpawnIsland(Game& game, int16_t x, int16_t y, int16_t variant);
int16_t SpawnWaves(Game& game, int16_t x, int16_t y);

int16_t UpdateCloud(Game& game, int16_t i);
int16_t UpdateIsland(Game& game, int16_t i);
int16_t UpdateWaves(Game& game, int16_t i);
