/*
 * Spreads one seed over four state words, steps them with shifts, xors and rotations, and scales
 * each output to a fraction.
 */
#include "core/random.h"

namespace {
constexpr uint64_t RotateLeft(uint64_t value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}
constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
}  // namespace

uint64_t SplitMix64(uint64_t* state) {
    *state += 0x9E3779B97F4A7C15ull;
    uint64_t z = *state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void SeedRandom(RandomState& random, uint64_t seed) {
    uint64_t sm = seed;
    for (uint64_t& word : random.s) word = SplitMix64(&sm);
    random.drawn = 0;
}

uint64_t NextRandom64(RandomState& random) {
    uint64_t* s = random.s;
    const uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
    // Taken before s[1] changes below.
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 45);
    return result;
}

double Random(RandomState& random) {
    ++random.drawn;
    // The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and nothing rounds
    // up to 1.
    return static_cast<double>(NextRandom64(random) >> 11) * kTwoToMinus53;
}
