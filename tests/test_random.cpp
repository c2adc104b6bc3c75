// The random stream: xoshiro256** filled from SplitMix64, against reference values computed
// here independently of the game's generator.

#include <gtest/gtest.h>

#include <cstdint>

#include "entities/random.h"
#include "entities/world.h"

namespace {

// Straightforward restatements of the two published algorithms.
uint64_t ReferenceSplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

struct ReferenceXoshiro {
    uint64_t s[4];
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t next() {
        const uint64_t result = rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }
};

TEST(RandomStream, SplitMixOfZeroMatchesItsKnownFirstOutputs) {
    uint64_t state = 0;
    EXPECT_EQ(SplitMix64(&state), 0xe220a8397b1dcdafull);
    EXPECT_EQ(SplitMix64(&state), 0x6e789e6aa1b965f4ull);
    EXPECT_EQ(SplitMix64(&state), 0x06c45d188009454full);
    EXPECT_EQ(SplitMix64(&state), 0xf88bb8a8724c81ecull);
}

TEST(RandomStream, SeedZeroMatchesTheReferenceGenerator) {
    uint64_t sm = 0;
    ReferenceXoshiro ref{};
    for (uint64_t& w : ref.s) w = ReferenceSplitMix(sm);
    SeedRandom(0);
    for (int n = 0; n < 1000; ++n) ASSERT_EQ(NextRandom64(), ref.next()) << n;
}

TEST(RandomStream, UnitValuesAreTopFiftyThreeBitsAndCounted) {
    SeedRandom(12345);
    uint64_t sm = 12345;
    ReferenceXoshiro ref{};
    for (uint64_t& w : ref.s) w = ReferenceSplitMix(sm);
    for (int n = 0; n < 100; ++n) {
        const double expected = static_cast<double>(ref.next() >> 11) / 9007199254740992.0;
        const double r = Random();
        EXPECT_EQ(r, expected);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
    EXPECT_EQ(randomState.drawn, 100);
    SeedRandom(1);
    EXPECT_EQ(randomState.drawn, 0);
}

}  // namespace
