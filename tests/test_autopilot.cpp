// The autopilot: its look-ahead never disturbs the real game, so a recorded autopilot game
// replays, without the autopilot, to the very same trace (random-stream count included).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace {

// Runs the whole program headless and judges it by its exit status and the files it writes. One
// run plays by itself and leaves a recording and a trace in temporary files; a second run takes
// that recording as its input, and the two traces are compared tick by tick. The parameter is the
// level given to the autopilot. A separate test covers option combinations that must be refused.
class AutopilotReplay : public ::testing::TestWithParam<const char*> {};

TEST_P(AutopilotReplay, ARecordedGameReplaysToTheSameTrace) {
    const std::string level = GetParam();
    const std::string recording = TempPath("autopilot.txt");
    const std::string first = TempPath("autopilot.jsonl");
    const std::string second = TempPath("replay.jsonl");
    const ProgramRun played = RunNuinui({"--headless", "--frames", "1500", "--seed", "21",
                                         "--autopilot=" + level, "--record", recording,
                                         "--trace", first});
    ASSERT_EQ(played.status, 0) << played.err;
    // The replay is given neither a seed nor a level, so equal traces mean that the recording was
    // enough to restore both.
    const ProgramRun replayed =
        RunNuinui({"--headless", "--frames", "1500", "--input", recording, "--trace", second});
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    const std::vector<nlohmann::json> a = ReadTrace(first);
    const std::vector<nlohmann::json> b = ReadTrace(second);
    ASSERT_EQ(a.size(), 1500u);
    ASSERT_EQ(b.size(), a.size());
    bool reachedTheGame = false;
    for (size_t n = 0; n < a.size(); ++n) {
        // Compared ahead of the full record so that a drift of the random stream is reported by
        // itself.
        ASSERT_EQ(a[n]["rng"], b[n]["rng"]) << "tick " << n + 1;
        ASSERT_EQ(a[n], b[n]) << "tick " << n + 1;
        // Without this, two runs that never left the menus would match and prove little.
        reachedTheGame = reachedTheGame || a[n]["screen"] == 1;
    }
    EXPECT_TRUE(reachedTheGame);
    const int wanted = level == "easy" ? 0 : level == "normal" ? 1 : 2;
    EXPECT_EQ(a.back()["globals"]["difficulty"], wanted);
}

INSTANTIATE_TEST_SUITE_P(EachDifficulty, AutopilotReplay,
                         ::testing::Values("easy", "normal", "hard"),
                         [](const ::testing::TestParamInfo<const char*>& tested) {
                             return std::string(tested.param);
                         });

TEST(Autopilot, CannotBeCombinedWithAnInputScript) {
    const std::string script = TempPath("script.txt");
    WriteFile(script, "1 -\n");
    const ProgramRun r =
        RunNuinui({"--headless", "--frames", "5", "--autopilot", "--input", script});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--autopilot"), std::string::npos);
    // An unknown level is refused with the same status.
    EXPECT_EQ(RunNuinui({"--headless", "--frames", "5", "--autopilot=expert"}).status, 2);
}

}  // namespace
