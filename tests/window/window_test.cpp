// The game in a real window: started under Xvfb, driven with real key presses from xdotool
// (Shift to start, arrows, Shift to fire, Ctrl back to the title, Ctrl to quit), photographed
// with its own F12 screenshots, and followed through its trace.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/game_fixture.h"
#include "window/window_driver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr uint16_t kSkyBlue = 0x075F;
constexpr uint16_t kWhite = 0xFFFF;

void Press(const std::string& key, std::chrono::milliseconds held = 250ms) { PressKey(key, held); }

class WindowGame : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string dir = TempPath("window");
        fs::remove_all(dir);
        game_ = std::make_unique<GameWindow>(dir);
        started_ = game_->Start({"--seed", "4", "--scale", "1"});
    }

    bool WaitForScreen(int screen) { return game_->WaitForScreen(screen); }
    std::vector<uint16_t> Photograph() { return game_->Photograph(); }

    std::unique_ptr<GameWindow> game_;
    bool started_ = false;
};

TEST_F(WindowGame, PlayedAsAPersonWould) {
    ASSERT_TRUE(started_) << "no game window appeared";
    ASSERT_TRUE(WaitForScreen(0));
    std::this_thread::sleep_for(500ms);

    const std::vector<uint16_t> title = Photograph();
    ASSERT_EQ(title.size(), 640u * 480u);
    EXPECT_GT(Share(title, 0, 0, 440, 640, 480), 0.9) << "the title is drawn on black";
    EXPECT_LT(Share(title, 0, 80, 30, 560, 260), 0.9) << "the title picture stands at the top";

    Press("shift");
    ASSERT_TRUE(WaitForScreen(1)) << "Shift did not start a game";
    std::this_thread::sleep_for(700ms);  // the opening text stands for 80 frames
    const std::vector<uint16_t> opening = Photograph();
    EXPECT_GT(Share(opening, kSkyBlue, 0, 0, 640, 480), 0.4) << "the stage is sky blue";
    EXPECT_GT(Share(opening, kWhite, 60, 200, 589, 290), 0.01) << "the opening text is shown";

    Xdotool("keydown Right keydown shift");
    std::this_thread::sleep_for(800ms);
    Xdotool("keyup Right keyup shift");
    Press("Up", 300ms);

    Press("ctrl");
    ASSERT_TRUE(WaitForScreen(0)) << "Ctrl did not return to the title";
    std::this_thread::sleep_for(300ms);
    const std::vector<uint16_t> back = Photograph();
    EXPECT_GT(Share(back, 0, 0, 440, 640, 480), 0.9) << "back on the black title";
    EXPECT_EQ(Share(back, kSkyBlue, 0, 0, 640, 480), 0.0);

    Press("ctrl");
    EXPECT_EQ(game_->WaitForExit(), 0) << "Ctrl on the title did not end the program";
}

}  // namespace
