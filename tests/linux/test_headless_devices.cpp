// A headless run opens nothing of SDL's: no subsystem, no window, no audio device, no pad, no
// event queue. A library preloaded into the game (sdl_watch/) tells of every such call.

#include <gtest/gtest.h>

#include <string>

#include "support/game_fixture.h"

namespace {

constexpr char kWatchLine[] = "sdl-watch: ";
constexpr char kWatchLoaded[] = "sdl-watch loaded";

ProgramRun RunWatched(const std::vector<std::string>& args) {
    // A sanitizer's runtime must otherwise come first among the libraries.
    return RunNuinuiThere("", args,
                          "LD_PRELOAD=" + ShellQuoted(NUI_SDL_WATCH) +
                              " ASAN_OPTIONS=verify_asan_link_order=0:${ASAN_OPTIONS:-}");
}

TEST(HeadlessDevices, AHeadlessRunStartsNoPartOfSdl) {
    const std::string replay = std::string(NUI_TEST_DATA_DIR) + "/replays/won_normal.txt";
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"a replay", {"--headless", "--input", replay, "--frames", "200"}},
        {"the autopilot", {"--headless", "--autopilot", "--frames", "200"}},
        {"the title alone", {"--headless", "--frames", "5", "--no-config"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunWatched(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find(kWatchLoaded), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(kWatchLine), std::string::npos) << run.err;
    }
}

// The watch itself sees what it is there to see: a run in a window starts the video.
TEST(HeadlessDevices, TheWatchSeesTheWindowsVideoStart) {
    const ProgramRun run = RunNuinuiThere(
        "", {"--frames", "2", "--no-config"},
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LD_PRELOAD=" + ShellQuoted(NUI_SDL_WATCH) +
            " ASAN_OPTIONS=verify_asan_link_order=0:${ASAN_OPTIONS:-}");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("sdl-watch: SDL_InitSubSystem"), std::string::npos) << run.err;
}

}  // namespace
