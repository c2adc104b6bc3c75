#pragma once
// The companion: summoned once more than 20 lovers have been caught, it flies in with a
// greeting, fights beside the angel clearing enemy shots, and after the eleventh says farewell
// and falls into the sea.

#include <cstdint>

struct Game;

// If loveCount > 20: SpawnCompanion(-60, 200), then loveCount = -100 whether or not it spawned.
void SummonCompanion(Game& game);
int16_t SpawnCompanion(Game& game, int16_t x, int16_t y);
int16_t UpdateCompanion(Game& game, int16_t i);
int16_t CompanionArrive(Game& game, int16_t i);
int16_t CompanionFight(Game& game, int16_t i);
int16_t CompanionFall(Game& game, int16_t i);
