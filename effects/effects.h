#pragma once
// One-shot effects that play a strip of frames and vanish (smoke, big smoke, muzzle flash,
// water column, sparkle, tear) and the invisible rising spirit that leaves a trail of
// sparkles. The stage and the title screen both use them. Each spawner returns the new index,
// or -1 when the pool is full (then nothing else happens); each handler returns the index from
// which the walk continues.

#include <cstdint>

int16_t SpawnSmoke(int16_t x, int16_t y);
int16_t SpawnBigSmoke(int16_t x, int16_t y);
int16_t SpawnMuzzle(int16_t x, int16_t y);
int16_t SpawnSplash(int16_t x, int16_t y);
int16_t SpawnSparkle(int16_t x, int16_t y);
int16_t SpawnTear(int16_t x, int16_t y);
int16_t SpawnSpirit(int16_t x, int16_t y, int16_t vx, int16_t vy);

int16_t UpdateSmoke(int16_t i);
int16_t UpdateBigSmoke(int16_t i);
int16_t UpdateMuzzle(int16_t i);
int16_t UpdateSplash(int16_t i);
int16_t UpdateSparkle(int16_t i);
int16_t UpdateTear(int16_t i);
int16_t UpdateSpirit(int16_t i);
