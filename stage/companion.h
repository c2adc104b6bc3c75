#pragma once
// The companion: summoned once more than 20 lovers have been caught, it flies in with a
// greeting, fights beside the angel clearing enemy shots, and after the eleventh says farewell
// and falls into the sea.

#include <cstdint>

// If loveCount > 20: SpawnCompanion(-60, 200), then loveCount = -100 whether or not it spawned.
void SummonCompanion();
int16_t SpawnCompanion(int16_t x, int16_t y);
int16_t UpdateCompanion(int16_t i);
int16_t CompanionArrive(int16_t i);
int16_t CompanionFight(int16_t i);
int16_t CompanionFall(int16_t i);
