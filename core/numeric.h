#pragma once
// The numeric conventions every formula of the game is written in.
//
// Integer widths: entity fields, entity indices, the sprite table's counts and sizes and all
// globals but `score` and `backColour` are 16-bit signed. Positions, speeds and radii in play
// stay far inside that range. Where a value would leave it (only the per-frame counters can),
// the store wraps modulo 2^16, as every narrowing in C++20 does; each counter that could get
// there says next to it what it does at 32767 (see the counters' comments in menus/ and stage/).

#include <cmath>
#include <cstdint>

#include "core/random.h"

// pi as every angle formula of the game takes it.
constexpr double kPi = 3.141592;

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2): the rule whenever a real
// value becomes an integer.
inline int32_t RoundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
// The same, stored into a 16-bit field.
inline int16_t Round16(double v) { return static_cast<int16_t>(RoundHalfEven(v)); }

// floor(x) as an integer.
inline int32_t Floor(double v) { return static_cast<int32_t>(std::floor(v)); }

// a mod b with the sign of a (truncating division): -7 mod 3 = -1.
inline int32_t Mod(int32_t a, int32_t b) { return a % b; }

// "1 in N": draws r and tells whether floor(r x N) = 0 (always when N <= 1).
inline bool OneIn(RandomState& random, int32_t n) { return Floor(Random(random) * n) == 0; }

// "a random integer below N": draws r and returns floor(r x N), one of 0 to N - 1.
inline int32_t RandomBelow(RandomState& random, int32_t n) { return Floor(Random(random) * n); }

// Degrees to radians with the game's pi.
inline double Radians(double degrees) { return degrees * kPi / 180.0; }
