#pragma once
// One-shot effects that play a strip of frames and vanish (smoke, big smoke, muzzle flash,
// water column, sparkle, tear) and the invisible rising spirit that leaves a trail of
// sparkles. The stage and the title screen both use them. Each spawner returns the new index,
// or -1 when the pool is full (then nothing else happens); each handler returns the index from
// which the walk continues.

#include <cstdint>

struct Game;

int16_t SpawnSmoke(Game& game, int16_t x, int16_t y);
int16_t SpawnBigSmoke(Game& game, int16_t x, int16_t y);
int16_t SpawnMuzzle(Game& game, int16_t x, int16_t y);
int16_t SpawnSplash(Game& game, int16_t x, int16_t y);
int16_t SpawnSparkle(Game& game, int16_t x, int16_t y);
int16_t SpawnTear(Game& game, int16_t x, int16_t y);
int16_t SpawnSpirit(Game& game, int16_t x, int16_t y, int16_t vx, int16_t vy);

int16_t UpdateSmoke(Game& game, int16_t i);
int16_t UpdateBigSmoke(Game& game, int16_t i);
int16_t UpdateMuzzle(Game& game, int16_t i);
int16_t UpdateSplash(Game& game, int16_t i);
int16_t UpdateSparkle(Game& game, int16_t i);
int16_t UpdateTear(Game& game, int16_t i);
int16_t UpdateSpirit(Game& game, int16_t i);
