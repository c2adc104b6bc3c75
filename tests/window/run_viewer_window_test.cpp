// A kept run watched again in a real window: `nuinui FILE.run` opens the viewer at once; it
// pauses, goes a tick at a time, seeks by key and by a click on its bar's track, each time
// showing the very picture the run's tick draws headless; the window shows the bar over the
// picture while F12 saves the game's picture alone; Esc ends the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/screenshot.h"
#include "support/game_fixture.h"
#include "window/window_driver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kRun = std::string(NUI_TEST_DATA_DIR) + "/replays/won_hard.txt";
constexpr int64_t kLastTick = 1484;  // the game's last tick, where the viewer ends the run
constexpr int64_t kFiveSeconds = 150;
constexpr uint16_t kBarEdge = 0xFC10;  // the menus' pink, as RGB565

std::vector<uint16_t> ReadPicture(const std::string& path) {
    std::vector<uint16_t> pixels;
    int32_t w = 0, h = 0;
    std::string error;
    EXPECT_TRUE(LoadPng(path.c_str(), &pixels, &w, &h, &error)) << path << ": " << error;
    return pixels;
}

// The pictures of these ticks of the run, played headless.
std::vector<std::vector<uint16_t>> HeadlessPictures(const std::string& folder, const std::vector<int64_t>& ticks) {
    std::vector<std::string> args = {"--headless", "--no-config", "--lang", "en", "--input", kRun, "--frames", std::to_string(kLastTick)};
    for (int64_t tick : ticks) args.push_back("--screenshot=" + std::to_string(tick) + ":" + folder + "/" + std::to_string(tick) + ".png");
    const ProgramRun run = RunNuinui(args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::vector<uint16_t>> pictures;
    for (int64_t tick : ticks) pictures.push_back(ReadPicture(folder + "/" + std::to_string(tick) + ".png"));
    return pictures;
}

// The window as it is on the screen, 640 x 480 at scale 1 (ImageMagick's import).
std::vector<uint16_t> WindowOnScreen(const GameWindow& game, const std::string& folder) {
    const std::string path = folder + "/window.png";
    fs::remove(path);
    ShellOutput(std::string(NUI_IMPORT) + " -window " + game.Id() + " " + path + " 2>/dev/null");
    return ReadPicture(path);
}

size_t PinkInTheBottomRows(const std::vector<uint16_t>& picture) {
    size_t pink = 0;
    for (size_t i = picture.size() - 640 * 48; i < picture.size(); ++i) pink += picture[i] == kBarEdge;
    return pink;
}

TEST(RunViewerWindow, PausesStepsAndSeeksShowingTheRunsOwnPictures) {
    const std::string folder = FreshFolder("run-viewer-window");
    const std::vector<int64_t> ticks = {1, 2, 3, kLastTick - kFiveSeconds, kLastTick};
    const std::vector<std::vector<uint16_t>> headless = HeadlessPictures(folder, ticks);
    const auto picture = [&](int64_t tick) { return headless[std::find(ticks.begin(), ticks.end(), tick) - ticks.begin()]; };

    GameWindow game(folder);
    ASSERT_TRUE(game.StartUntraced({"--no-config", "--scale", "1", "--lang", "en", kRun}));
    PressKey("space");  // paused wherever it has got to
    PressKey("Home");
    EXPECT_EQ(game.Photograph(), picture(1)) << "Home: the first tick";
    PressKey("period");
    EXPECT_EQ(game.Photograph(), picture(2)) << ". : one tick on";
    PressKey("Right");
    EXPECT_EQ(game.Photograph(), picture(3)) << "Right, paused: one tick on";
    PressKey("End");
    EXPECT_EQ(game.Photograph(), picture(kLastTick)) << "End: the last tick";
    PressKey("Left");
    EXPECT_EQ(game.Photograph(), picture(kLastTick - kFiveSeconds)) << "Left: five seconds back";
    // A click at the track's right end seeks to the last tick.
    PressKey("Home");
    Xdotool("mousemove --window " + game.Id() + " 621 462 click 1");
    std::this_thread::sleep_for(300ms);
    const std::vector<uint16_t> saved = game.Photograph();
    EXPECT_EQ(saved, picture(kLastTick)) << "a click on the track";

    // The window shows the bar over the picture; the screenshot, the headless picture itself,
    // is the game's picture alone.
    if (std::string(NUI_IMPORT).empty()) {
        PressKey("Escape");
        EXPECT_EQ(game.WaitForExit(), 0);
        GTEST_SKIP() << "ImageMagick's import not found: the window itself is not photographed";
    }
    // The edge's two rows along the bar's top and bottom, at least.
    EXPECT_GT(PinkInTheBottomRows(WindowOnScreen(game, folder)), PinkInTheBottomRows(saved) + 4 * 600)
        << "the bar's pink edge on the screen";

    PressKey("Escape");
    EXPECT_EQ(game.WaitForExit(), 0);
}

}  // namespace
