// The soak: 200,000 headless ticks on each difficulty. The autopilot plays the menus (where it
// sets the difficulty and starts the next game) and every eighth game, which it usually takes
// to the battleship and wins, with short bursts of random keys in between; every other game is
// played with random keys alone. After every tick the pool's invariants must hold, and once the
// first game has warmed everything up the heap must not grow.

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "core/entity.h"
#include "core/invariants.h"
#include "host/autopilot.h"
#include "game/frame.h"
#include "core/world.h"
#include "host/input_script.h"
#include "platform/controls.h"
#include "support/game_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime's allocator interface (its header ships with clang, not with gcc).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int64_t kTicks = 200000;
// The autopilot plays one game in this many (the first among them)...
constexpr int64_t kAutopilotGameEvery = 8;
// ...except for a burst of random keys this long every so many ticks.
constexpr int64_t kBurstEvery = 300;
constexpr int64_t kBurstTicks = 10;
// The heap is measured halfway, when the games so far have met every picture, sound and text
// once (the rarer ones, such as a companion's farewell or a second surface of a picture, take a
// few games to come), and again at the end: in between it must not grow.
constexpr int64_t kWarmUpTicks = kTicks / 2;
// Room for the font library meeting a glyph or two for the first time late in the run; a leak of
// even a few bytes a tick would pass it well within the 100,000 ticks measured.
constexpr int64_t kAllowedGrowthBytes = 1024 * 1024;

int64_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<int64_t>(mallinfo2().uordblks);
#endif
}

// Random keys held for a few ticks at a time. Ctrl is rare, and never sent on the title, where
// it would end the run.
class RandomKeys {
public:
    explicit RandomKeys(uint32_t seed) : engine_(seed) {}

    uint8_t Next(const World& world) {
        if (heldFor_ == 0) {
            keys_ = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 31)(engine_));
            if (std::uniform_int_distribution<int>(0, 399)(engine_) == 0) keys_ |= kKeyCtrl;
            heldFor_ = std::uniform_int_distribution<int>(1, 20)(engine_);
        }
        --heldFor_;
        return world.screen == Screen::Title ? static_cast<uint8_t>(keys_ & ~kKeyCtrl) : keys_;
    }

private:
    std::mt19937 engine_;
    uint8_t keys_ = 0;
    int heldFor_ = 0;
};

class Soak : public GameTest, public ::testing::WithParamInterface<int16_t> {};

// Plays a stored replay from start-up: the soak begins with a game in which the companion comes,
// falls while the angel lives and says farewell, so that the rarest pictures and texts have been
// met before the heap is watched.
void PlayWarmUpReplay(World& world, FrameList& list, InputScript* script) {
    std::ifstream in(NUI_TEST_DATA_DIR "/replays/companion_falls.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(ParseInputScript(text.str(), "companion_falls.txt", script, &error)) << error;
    ASSERT_TRUE(script->seed.has_value());
    Startup(world, list, *script->seed);
    ScriptCursor cursor(*script);
    const int64_t last = script->changes.back().tick;
    for (int64_t tick = 1; tick <= last; ++tick) {
        ASSERT_EQ(RunTick(world, cursor.KeysAt(tick), list), TickResult::Continue);
    }
}

TEST_P(Soak, TwoHundredThousandTicksKeepThePoolSoundAndTheHeapStill) {
    const int16_t level = GetParam();
    InputScript warmUp;
    PlayWarmUpReplay(world, list, &warmUp);
    if (HasFatalFailure()) return;
    ResetAutopilot();
    SetAutopilotDifficulty(level);
    RandomKeys random(77 + static_cast<uint32_t>(level));
    int64_t gameTick = 0;
    int64_t heapAfterWarmUp = -1;
    int64_t games = 0;
    std::string problem;
    for (int64_t tick = 1; tick <= kTicks; ++tick) {
        gameTick = world.screen == Screen::Game ? gameTick + 1 : 0;
        if (gameTick == 1) ++games;
        const bool autopilotGame = games % kAutopilotGameEvery == 1;
        const bool burst = gameTick % kBurstEvery >= kBurstEvery - kBurstTicks;
        const bool autopilot = world.screen != Screen::Game || (autopilotGame && !burst);
        const uint8_t keys = autopilot ? AutopilotKeys(world) : random.Next(world);
        ASSERT_EQ(RunTick(world, keys, list), TickResult::Continue)
            << "the run ended at tick " << tick;
        ASSERT_TRUE(CheckPoolInvariants(world, &problem)) << "tick " << tick << ": " << problem;
        if (tick == kWarmUpTicks) heapAfterWarmUp = HeapInUse();
    }
    EXPECT_EQ(world.difficulty, level);
    EXPECT_GT(games, 10);
    EXPECT_LE(HeapInUse() - heapAfterWarmUp, kAllowedGrowthBytes)
        << "the heap grew after the first games";
}

std::string LevelName(const ::testing::TestParamInfo<int16_t>& info) {
    static const char* const kNames[] = {"Easy", "Normal", "Hard"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(EachDifficulty, Soak,
                         ::testing::Values(Difficulty::Easy, Difficulty::Normal, Difficulty::Hard),
                         LevelName);

}  // namespace
