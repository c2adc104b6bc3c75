// A run dropped onto the window of a game in progress opens in the viewer over it: the game waits
// while the run is watched and, once the viewer is left with Esc, comes back paused and goes on
// with P exactly as if it had never been opened: its trace is byte for byte that of the same
// game played headless. The
// program runs in this process, and the drop and the key come as SDL hands them to the window.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/run.h"
#include "host/run_viewer.h"
#include "support/game_fixture.h"
#include "window/window_driver.h"

namespace {

using namespace std::chrono_literals;

const std::string kGame = std::string(NUI_TEST_DATA_DIR) + "/replays/won_normal.txt";
const std::string kWatched = std::string(NUI_TEST_DATA_DIR) + "/replays/won_hard.txt";
constexpr int kFrames = 600;
constexpr size_t kDroppedAfter = 100;  // traced ticks

size_t Lines(const std::string& path) {
    std::ifstream in(path);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void DropFile(const std::string& path) {
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup(path.c_str());
    Push(event);
}

void Press(SDL_Scancode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    Push(event);
}

// The trace's count of lines, once it has stood still a while.
size_t LinesAtRest(const std::string& path) {
    for (;;) {
        const size_t before = Lines(path);
        std::this_thread::sleep_for(300ms);
        if (Lines(path) == before) return before;
    }
}

TEST(RunViewerOverAGame, TheGameUnderItGoesOnAsIfItHadNeverOpened) {
    const std::string folder = FreshFolder("run-viewer-over-a-game");
    const std::string headless = folder + "/headless.jsonl";
    const std::string windowed = folder + "/window.jsonl";
    const ProgramRun reference = RunNuinui({"--headless", "--no-config", "--input", kGame, "--frames",
                                            std::to_string(kFrames), "--trace", headless});
    ASSERT_EQ(reference.status, 0) << reference.err;

    size_t underTheViewer = 0;
    size_t whenLeft = 0;
    std::thread player([&] {
        if (!WaitUntil([&] { return Lines(windowed) >= kDroppedAfter; })) return;
        DropFile(kWatched);
        // The game's trace stands still while the run is watched, and after, while the game
        // waits paused for the player.
        underTheViewer = LinesAtRest(windowed);
        Press(SDL_SCANCODE_ESCAPE);
        std::this_thread::sleep_for(300ms);
        whenLeft = LinesAtRest(windowed);
        Press(SDL_SCANCODE_P);
    });
    const std::vector<std::string> args = {"nuinui", "--no-config", "--data", NUI_ASSET_DIR, "--scale", "1",
                                           "--fps", "120", "--input", kGame, "--frames", std::to_string(kFrames),
                                           "--trace", windowed};
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    const int status = RunProgram(static_cast<int>(argv.size()), argv.data());
    player.join();

    EXPECT_EQ(status, 0);
    EXPECT_LT(underTheViewer, static_cast<size_t>(kFrames)) << "the game went on under the viewer";
    EXPECT_EQ(whenLeft, underTheViewer) << "the game came back paused";
    EXPECT_FALSE(RunViewerIsOpen());
    EXPECT_EQ(ViewerLastTick(), 1484) << "the dropped run was watched";
    EXPECT_EQ(Lines(windowed), static_cast<size_t>(kFrames));
    EXPECT_TRUE(ReadAll(windowed) == ReadAll(headless)) << "the game's trace is that of a game never interrupted";
}

}  // namespace
