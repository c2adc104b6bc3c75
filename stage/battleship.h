#pragma once
// The end of the stage: the battleship with its turret and its captain, the boss, and the
// turret's cannonballs.

#include <cstdint>

// Also spawns the captain at (x + 24, y - 72) and the turret at (x + 48, y + 106).
int16_t SpawnBattleship(int16_t x, int16_t y);
// Sets bossLife by difficulty.
int16_t SpawnCaptain(int16_t x, int16_t y);
int16_t SpawnTurret(int16_t x, int16_t y);
int16_t SpawnCannonball(int16_t x, int16_t y);

int16_t UpdateBattleship(int16_t i);
int16_t BattleshipSail(int16_t i);
int16_t BattleshipSink(int16_t i);
int16_t UpdateTurret(int16_t i);
int16_t TurretAim(int16_t i);
int16_t TurretFall(int16_t i);
int16_t UpdateCaptain(int16_t i);
int16_t UpdateCannonball(int16_t i);
