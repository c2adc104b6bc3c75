#pragma once
// The game's one stream of random numbers: xoshiro256** seeded through SplitMix64. Only game
// logic draws from it, one number per mention of r, in the order the rules name them. The state
// lives in the world record (core/world.h), so a copy of the world carries the stream along.

#include <cstdint>

struct RandomState {
    uint64_t s[4];
    int64_t drawn;  // numbers drawn since seeding
};

uint64_t SplitMix64(uint64_t* state);
// Fills the four words from four successive SplitMix64 outputs of the seed; the count restarts.
void SeedRandom(RandomState& random, uint64_t seed);
// The next raw 64-bit output.
uint64_t NextRandom64(RandomState& random);
// r: a uniform number in [0, 1), (next >> 11) * 2^-53. Counts one draw.
double Random(RandomState& random);
