// The sound effects as the player hears them: a game played in a window (SDL's dummy video) with
// SDL's disk audio driver, which writes what the device plays to a file, must put the effects'
// samples there at the volume the player set, and nothing before the first effect.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace {

// The samples the device played, 16-bit as the game asks for them.
std::vector<int16_t> Samples(const std::string& path) {
    const std::string bytes = ReadAll(path);
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    return samples;
}

size_t FirstSound(const std::vector<int16_t>& samples) {
    for (size_t n = 0; n < samples.size(); ++n) {
        if (samples[n] != 0) return n;
    }
    return samples.size();
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (const int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// What the device played in the first 50 ticks of a won game, at the volume kept in a
// settings file.
std::vector<int16_t> PlayedAtVolume(int volume) {
    const std::string played = TempPath("played.raw");
    const std::string settings = TempPath("volume.ini");
    WriteFile(settings, "[sound]\nvolume = " + std::to_string(volume) + "\n");
    const std::string replay = std::string(NUI_TEST_DATA_DIR) + "/replays/won_normal.txt";
    const ProgramRun run = RunNuinuiThere(
        "", {"--input", replay, "--frames", "50", "--fps", "60", "--config", settings},
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + ShellQuoted(played) +
            " SDL_DISKAUDIODELAY=0");
    EXPECT_EQ(run.status, 0) << run.err;
    return Samples(played);
}

TEST(SoundOutput, TheEffectsReachTheDeviceAtTheVolumeSet) {
    // The first effect (a hit) comes at tick 22 of the replay, about a third of a second in.
    const std::vector<int16_t> full = PlayedAtVolume(100);
    ASSERT_FALSE(full.empty()) << "no audio device was opened";
    const size_t first = FirstSound(full);
    ASSERT_LT(first, full.size()) << "the device played only silence";
    EXPECT_GT(first, 0u) << "a sound before the first effect";
    const int fullPeak = Peak(full);

    const int halfPeak = Peak(PlayedAtVolume(50));
    EXPECT_GT(halfPeak, fullPeak * 2 / 5);
    EXPECT_LT(halfPeak, fullPeak * 3 / 5);
    EXPECT_EQ(Peak(PlayedAtVolume(0)), 0);
}

}  // namespace
