// The error screen in a real window under Xvfb: a picture that cannot be loaded (or no Japanese
// face) shows the message in the game's window until a key is pressed or a stop signal comes,
// then the game ends with status 1 and leaves no process behind; a run nobody watches ends at
// once.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/error_screen.h"
#include "platform/screenshot.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous bounds for a busy test machine: each wait ends as soon as what it waits for happens.
constexpr int kWindowAttempts = 400;  // of 50 ms: the window shown within 20 s
constexpr auto kEndsWithin = 10000ms;  // the game ended after the key or the signal

class ErrorScreen : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TempPath("error-screen");
        fs::remove_all(dir_);
        fs::create_directories(dir_ + "/pictures");
        fs::create_directories(dir_ + "/data");
        for (const auto& entry : fs::directory_iterator(NUI_ASSET_DIR)) {
            fs::copy_file(entry.path(), dir_ + "/data/" + entry.path().filename().string());
        }
        WriteFile(dir_ + "/data/タイトル.bmp", "not a picture");  // read at the first tick
        WriteFile(dir_ + "/fonts.conf",
                  "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                  "<fontconfig><cachedir>" + dir_ + "/cache</cachedir></fontconfig>\n");
        WriteFile(dir_ + "/input.txt", "1 -\n");
    }

    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Starts the game in a window; env is "NAME=VALUE" or "".
    void Start(std::vector<std::string> args, const std::string& env) {
        args.insert(args.begin(), {NUI_BINARY, "--scale", "1", "--data", dir_ + "/data"});
        const std::string pictures = dir_ + "/pictures";
        const std::string err = dir_ + "/err.txt";
        const std::string config = dir_ + "/config";
        pid_ = fork();
        if (pid_ == 0) {
            setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
            // As a person runs it (CI unset), but with settings of its own, not the machine's.
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            unsetenv("CI");
            if (!env.empty()) putenv(const_cast<char*>(env.c_str()));
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            if (!freopen(err.c_str(), "w", stderr)) _exit(126);
            execv(NUI_BINARY, argv.data());
            _exit(127);
        }
        ASSERT_GT(pid_, 0);
    }

    // Whether the game's window shows; when it does not, says what the game printed and
    // whether it is still running.
    bool WindowShown() {
        for (int attempt = 0; attempt < kWindowAttempts; ++attempt) {
            if (!ShellOutput("xdotool search --onlyvisible --class nuinui 2>/dev/null").empty()) return true;
            std::this_thread::sleep_for(50ms);
        }
        int raw = 0;
        const bool ended = waitpid(pid_, &raw, WNOHANG) == pid_;
        if (ended) pid_ = -1;
        ADD_FAILURE() << "no window; the game " << (ended ? "ended" : "still runs")
                      << "; it printed: " << ShellOutput("cat " + dir_ + "/err.txt");
        return false;
    }

    // The status once the game has ended within the time, or -1.
    int StatusWithin(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }

    bool HasChildren() { return !ShellOutput("pgrep -P " + std::to_string(pid_)).empty(); }

    // The screenshot F12 saved, as RGB565.
    std::vector<uint16_t> Screenshot() {
        for (const auto& entry : fs::directory_iterator(dir_ + "/pictures")) {
            if (entry.path().filename().string()[0] == '.') continue;  // still being written
            std::vector<uint16_t> pixels;
            int32_t w = 0, h = 0;
            std::string error;
            EXPECT_TRUE(LoadPng(entry.path().c_str(), &pixels, &w, &h, &error)) << error;
            return pixels;
        }
        ADD_FAILURE() << "no screenshot";
        return {};
    }

    std::string dir_;
    pid_t pid_ = -1;
};

// Ink in the top rows, where the message begins.
bool MessageShown(const std::vector<uint16_t>& frame) {
    constexpr size_t kWidth = 640;
    for (size_t i = 20 * kWidth; i < 60 * kWidth && i < frame.size(); ++i) {
        if (frame[i] != 0) return true;
    }
    return false;
}

TEST_F(ErrorScreen, WaitsForThePlayerThenEndsWithStatusOne) {
    const struct {
        const char* name;
        const char* env;  // the no-font case
        int signal;       // 0: F12 pressed (a key that also photographs the screen)
    } kCases[] = {{"SIGTERM", "", SIGTERM},
                  {"SIGINT", "", SIGINT},
                  {"SIGHUP", "", SIGHUP},
                  {"key", "", 0},
                  {"no font, key", "FONTCONFIG_FILE=", 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir_ + "/pictures")) fs::remove(entry);
        const std::string env = *c.env ? std::string(c.env) + dir_ + "/fonts.conf" : "";
        Start({}, env);
        ASSERT_TRUE(WindowShown());
        EXPECT_EQ(StatusWithin(700ms), -1) << "the screen did not wait";
        EXPECT_FALSE(HasChildren()) << "the game started another process";
        if (c.signal != 0) {
            kill(pid_, c.signal);
        } else {
            const std::string window =
                ShellOutput("xdotool search --onlyvisible --class nuinui 2>/dev/null | head -1");
            const std::string id = window.substr(0, window.find('\n'));
            ShellOutput("xdotool mousemove --window " + id + " 320 240 2>/dev/null");
            ShellOutput("xdotool windowfocus " + id + " 2>/dev/null");
            ShellOutput("xdotool keydown F12 2>/dev/null");
            std::this_thread::sleep_for(100ms);
            ShellOutput("xdotool keyup F12 2>/dev/null");
        }
        EXPECT_EQ(StatusWithin(kEndsWithin), 1) << ShellOutput("cat " + dir_ + "/err.txt");
        if (c.signal == 0) {
            EXPECT_TRUE(MessageShown(Screenshot()));
        }
    }
}

// With --lang en the screen says in English how to end it.
TEST_F(ErrorScreen, SaysHowToEndInTheLanguageAskedFor) {
    Start({"--lang", "en"}, "");
    ASSERT_TRUE(WindowShown());
    const std::string window =
        ShellOutput("xdotool search --onlyvisible --class nuinui 2>/dev/null | head -1");
    const std::string id = window.substr(0, window.find('\n'));
    ShellOutput("xdotool windowfocus " + id + " 2>/dev/null");
    ShellOutput("xdotool keydown F12 2>/dev/null");
    std::this_thread::sleep_for(100ms);
    ShellOutput("xdotool keyup F12 2>/dev/null");
    EXPECT_EQ(StatusWithin(kEndsWithin), 1);
    const std::vector<uint16_t> shown = Screenshot();
    std::vector<uint16_t> english(kErrorFrameWidth * kErrorFrameHeight);
    DrawErrorFrame("", english.data(), ErrorLanguage::English);
    constexpr size_t kBottomRows = 60;
    const size_t from = (kErrorFrameHeight - kBottomRows) * kErrorFrameWidth;
    ASSERT_EQ(shown.size(), english.size());
    EXPECT_TRUE(std::equal(shown.begin() + from, shown.end(), english.begin() + from))
        << "the line saying how to end is not the English one";
}

TEST_F(ErrorScreen, ARunNobodyWatchesEndsAtOnce) {
    const struct {
        std::vector<std::string> args;
        const char* env;
    } kCases[] = {{{"--input", "INPUT"}, ""}, {{"--autopilot"}, ""}, {{}, "CI=1"}};
    for (const auto& c : kCases) {
        std::vector<std::string> args = c.args;
        for (std::string& a : args) {
            if (a == "INPUT") a = dir_ + "/input.txt";
        }
        SCOPED_TRACE(args.empty() ? c.env : args[0]);
        Start(args, c.env);
        EXPECT_EQ(StatusWithin(kEndsWithin), 1);
    }
}

}  // namespace
