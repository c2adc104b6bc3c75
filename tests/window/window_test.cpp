// The game in a real window: started under Xvfb, driven with real key presses from xdotool
// (Shift to start, arrows, Shift to fire, Ctrl back to the title, Ctrl to quit), photographed
// with its own F12 screenshots, and followed through its trace.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "window/window_driver.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t kSkyBlue = 0x075F;
constexpr uint16_t kWhite = 0xFFFF;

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

// Each press is held until the trace shows the game saw it, and each wait is for a state the
// trace or a picture shows, so a busy machine that runs the game slowly only makes it longer.
TEST_F(WindowGame, PlayedAsAPersonWould) {
    ASSERT_TRUE(started_) << "no game window appeared";
    ASSERT_TRUE(WaitForScreen(0));

    const std::vector<uint16_t> title = Photograph();
    ASSERT_EQ(title.size(), 640u * 480u);
    EXPECT_GT(Share(title, 0, 0, 440, 640, 480), 0.9) << "the title is drawn on black";
    EXPECT_LT(Share(title, 0, 80, 30, 560, 260), 0.9) << "the title picture stands at the top";

    ASSERT_TRUE(game_->HoldUntilTraced("shift", "shift")) << "the game did not see Shift";
    ASSERT_TRUE(WaitForScreen(1)) << "Shift did not start a game";
    // The opening text stands for the stage's first 80 ticks: photographed at once.
    const std::vector<uint16_t> opening = Photograph();
    EXPECT_GT(Share(opening, kSkyBlue, 0, 0, 640, 480), 0.4) << "the stage is sky blue";
    EXPECT_GT(Share(opening, kWhite, 60, 200, 589, 290), 0.01) << "the opening text is shown";

    // Right and fire together for 20 ticks, then up.
    Xdotool("keydown Right keydown shift");
    EXPECT_TRUE(game_->WaitForKeys({"right", "shift"})) << "the game did not see Right and Shift";
    EXPECT_TRUE(game_->WaitForTicks(game_->TracedTicks() + 20));
    Xdotool("keyup Right keyup shift");
    EXPECT_TRUE(game_->HoldUntilTraced("Up", "up"));

    ASSERT_TRUE(game_->HoldUntilTraced("ctrl", "ctrl")) << "the game did not see Ctrl";
    ASSERT_TRUE(game_->WaitForScreenAtRest(0)) << "Ctrl did not return to the title";
    const std::vector<uint16_t> back = Photograph();
    EXPECT_GT(Share(back, 0, 0, 440, 640, 480), 0.9) << "back on the black title";
    EXPECT_EQ(Share(back, kSkyBlue, 0, 0, 640, 480), 0.0);

    EXPECT_EQ(game_->HoldUntilItEnds("ctrl"), 0) << "Ctrl on the title did not end the program";
}

}  // namespace
