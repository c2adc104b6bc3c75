#pragma once
// Hearts: the only weapon on the player's side. Every heart remembers who fired it (shots: 0 the
// angel, 1 the companion) so that RemoveHeart can keep the angel's count of hearts in flight.

#include <cstdint>

struct Game;

constexpr int16_t kShooterAngel = 0;
constexpr int16_t kShooterCompanion = 1;

int16_t SpawnHeart(Game& game, int16_t x, int16_t y, int16_t shooter);
int16_t UpdateHeart(Game& game, int16_t i);
// Removes the heart, lowering the angel's count when the angel fired it; returns the
// predecessor that RemoveEntity gives back.
int16_t RemoveHeart(Game& game, int16_t i);
// A sparkle where heart h struck: at its collision centre.
void SparkleAtHeart(Game& game, int16_t h);
