#pragma once
// The end of the stage: the battleship with its turret and its captain, the boss, and the
// turret's cannonballs.

#include <cstdint>

struct Game;

// Also spawns the captain at (x + 24, y - 72) and the turret at (x + 48, y + 106).
int16_t SpawnBattleship(Game& game, int16_t x, int16_t y);
// Sets bossLife by difficulty.
int16_t SpawnCaptain(Game& game, int16_t x, int16_t y);
int16_t SpawnTurret(Game& game, int16_t x, int16_t y);
int16_t SpawnCannonball(Game& game, int16_t x, int16_t y);

int16_t UpdateBattleship(Game& game, int16_t i);
int16_t BattleshipSail(Game& game, int16_t i);
int16_t BattleshipSink(Game& game, int16_t i);
int16_t UpdateTurret(Game& game, int16_t i);
int16_t TurretAim(Game& game, int16_t i);
int16_t TurretFall(Game& game, int16_t i);
int16_t UpdateCaptain(Game& game, int16_t i);
int16_t UpdateCannonball(Game& game, int16_t i);
