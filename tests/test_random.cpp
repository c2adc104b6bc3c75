// The random stream: xoshiro256** filled from SplitMix64, against known output values of the two
// generators (worked out apart from the game's code) rather than against a second copy of them.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "core/random.h"
#include "core/world.h"

namespace {

// SplitMix64's first four outputs from a state of 0, as published with the generator.
constexpr uint64_t kSplitMixOfZero[] = {0xE220A8397B1DCDAFull, 0x6E789E6AA1B965F4ull,
                                        0x06C45D188009454Full, 0xF88BB8A8724C81ECull};

TEST(RandomStream, SplitMixOfZeroMatchesItsKnownFirstOutputs) {
    uint64_t state = 0;
    for (const uint64_t expected : kSplitMixOfZero) EXPECT_EQ(SplitMix64(&state), expected);
}

TEST(RandomStream, SeedingFillsTheFourWordsWithSuccessiveSplitMixOutputs) {
    RandomState random{};
    SeedRandom(random, 0);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(random.s[n], kSplitMixOfZero[n]) << n;
}

TEST(RandomStream, XoshiroFromAStateSetByHandMatchesItsKnownOutputs) {
    RandomState random{};
    random.s[0] = 1;
    random.s[1] = 2;
    random.s[2] = 3;
    random.s[3] = 4;
    for (const uint64_t expected :
         {uint64_t{11520}, uint64_t{0}, uint64_t{1509978240}, uint64_t{1215971899390074240}}) {
        EXPECT_EQ(NextRandom64(random), expected);
    }
}

// r = (next >> 11) * 2^-53 for the first draws after seeding: the raw outputs and the numbers,
// written as the shortest decimals that read back as exactly those doubles.
struct SeededDraws {
    uint64_t seed;
    uint64_t raw[3];
    double r[3];
};

void PrintTo(const SeededDraws& draws, std::ostream* out) { *out << "seed " << draws.seed; }

class SeededStream : public ::testing::TestWithParam<SeededDraws> {};

TEST_P(SeededStream, FirstOutputsAndUnitValuesAreTheKnownOnes) {
    RandomState random{};
    const SeededDraws& draws = GetParam();
    SeedRandom(random, draws.seed);
    for (const uint64_t raw : draws.raw) EXPECT_EQ(NextRandom64(random), raw);
    EXPECT_EQ(random.drawn, 0) << "raw outputs are not counted as draws of r";
    SeedRandom(random, draws.seed);
    for (const double r : draws.r) EXPECT_EQ(Random(random), r);
    EXPECT_EQ(random.drawn, 3);
    SeedRandom(random, draws.seed);
    EXPECT_EQ(random.drawn, 0);
    SeedRandom(random, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, SeededStream,
    ::testing::Values(
        SeededDraws{0,
                    {0x99EC5F36CB75F2B4ull, 0xBF6E1F784956452Aull, 0x1A5F849D4933E6E0ull},
                    {0.6012629994179048, 0.7477740925472398, 0.10301998939503632}},
        SeededDraws{12345,
                    {0xBE6A36374160D49Bull, 0x214AAA0637A688C6ull, 0xF69D16DE9954D388ull},
                    {0.7438081631565894, 0.13004553462783452, 0.9633344930128545}}),
    [](const ::testing::TestParamInfo<SeededDraws>& tested) {
        return "Seed" + std::to_string(tested.param.seed);
    });

}  // namespace
