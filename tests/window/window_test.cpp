// The game in a real window: started under Xvfb, driven with real key presses from xdotool
// (Shift to start, arrows, Shift to fire, Ctrl back to the title, Ctrl to quit), photographed
// with its own F12 screenshots, and followed through its trace.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/screenshot.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr uint16_t kSkyBlue = 0x075F;
constexpr uint16_t kWhite = 0xFFFF;

std::string Shell(const std::string& command) { return ShellOutput(command); }

void Xdotool(const std::string& arguments) { Shell("xdotool " + arguments + " 2>/dev/null"); }

// Presses and releases a key the way a hand does: down, held a moment, up.
void Press(const std::string& key, std::chrono::milliseconds held = 250ms) {
    Xdotool("keydown " + key);
    std::this_thread::sleep_for(held);
    Xdotool("keyup " + key);
}

class WindowGame : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TempPath("window");
        fs::remove_all(dir_);
        fs::create_directories(dir_ + "/pictures");
        trace_ = dir_ + "/trace.jsonl";
        setenv("XDG_PICTURES_DIR", (dir_ + "/pictures").c_str(), 1);
        pid_ = fork();
        if (pid_ == 0) {
            execl(NUI_BINARY, NUI_BINARY, "--seed", "4", "--trace", trace_.c_str(), "--scale", "1",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid_, 0);
    }

    void TearDown() override {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    std::string FindWindow() {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string id = Shell("xdotool search --onlyvisible --class nuinui 2>/dev/null | head -1");
            if (!id.empty()) return id.substr(0, id.find('\n'));
            std::this_thread::sleep_for(100ms);
        }
        return "";
    }

    // The screen of the newest whole trace line, -1 before the first.
    int LastScreen() {
        std::ifstream in(trace_);
        std::string line;
        int screen = -1;
        while (std::getline(in, line)) {
            const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
            if (!parsed.is_discarded()) screen = parsed["screen"].get<int>();
        }
        return screen;
    }

    bool WaitForScreen(int screen) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (LastScreen() == screen) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Presses F12 and reads the screenshot the game saves.
    std::vector<uint16_t> Photograph() {
        const size_t before = Count();
        Press("F12", 100ms);
        for (int attempt = 0; attempt < 100 && Count() == before; ++attempt) {
            std::this_thread::sleep_for(50ms);
        }
        std::vector<uint16_t> pixels;
        std::string newest;
        for (const auto& entry : fs::directory_iterator(dir_ + "/pictures")) {
            if (newest.empty() || fs::last_write_time(entry) > fs::last_write_time(newest)) {
                newest = entry.path();
            }
        }
        int32_t w = 0, h = 0;
        std::string error;
        std::this_thread::sleep_for(100ms);  // let the file be written out
        EXPECT_TRUE(LoadPng(newest.c_str(), &pixels, &w, &h, &error)) << error;
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
        return pixels;
    }

    size_t Count() {
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_ + "/pictures")) ++n;
        return n;
    }

    bool WaitForExit(int* status) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (waitpid(pid_, status, WNOHANG) == pid_) {
                ended_ = true;
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    std::string dir_;
    std::string trace_;
    pid_t pid_ = -1;
    bool ended_ = false;
};

// Share of the pixels in a rectangle that have the colour.
double Share(const std::vector<uint16_t>& pixels, uint16_t colour, int x0, int y0, int x1, int y1) {
    int hits = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) hits += pixels[y * 640 + x] == colour;
    }
    return static_cast<double>(hits) / ((x1 - x0) * (y1 - y0));
}

TEST_F(WindowGame, PlayedAsAPersonWould) {
    const std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << "no game window appeared";
    // With no window manager the keyboard goes to the window under the pointer.
    Xdotool("mousemove --window " + window + " 320 240");
    Xdotool("windowfocus " + window);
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
    int status = -1;
    ASSERT_TRUE(WaitForExit(&status)) << "Ctrl on the title did not end the program";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
