#pragma once
// The game's one stream of random numbers: xoshiro256** seeded through SplitMix64. Only game
// logic draws from it, one number per mention of r, in the order the rules name them.

#include <cstdint>

#include "entities/random_state.h"  // the state, kept in the world record (entities/world.h)

uint64_t SplitMix64(uint64_t* state);
// Fills the four words from four successive SplitMix64 outputs of the seed; the count restarts.
void SeedRandom(uint64_t seed);
// The next raw 64-bit output.
uint64_t NextRandom64();
// r: a uniform number in [0, 1), (next >> 11) * 2^-53. Counts one draw.
double Random();
