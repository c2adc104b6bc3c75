#include "window/window_driver.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/screenshot.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each wait ends at once when what it waits for comes; long for a busy test machine.
constexpr int kAttempts = 300;

// The newest whole line of the trace, parsed; null before the first.
nlohmann::json LastLine(const std::string& trace) {
    std::ifstream in(trace);
    std::string line;
    nlohmann::json last;
    while (std::getline(in, line)) {
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        if (!parsed.is_discarded()) last = std::move(parsed);
    }
    return last;
}

}  // namespace

void Xdotool(const std::string& arguments) { ShellOutput("xdotool " + arguments + " 2>/dev/null"); }

void PressKey(const std::string& key, std::chrono::milliseconds held) {
    Xdotool("keydown " + key);
    std::this_thread::sleep_for(held);
    Xdotool("keyup " + key);
}

GameWindow::GameWindow(std::string dir) : dir_(std::move(dir)), trace_(dir_ + "/trace.jsonl") {
    fs::create_directories(dir_ + "/pictures");
    fs::create_directories(dir_ + "/config");
    fs::create_directories(dir_ + "/state");
}

GameWindow::~GameWindow() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

bool GameWindow::Start(const std::vector<std::string>& args, bool asAPerson) {
    fs::remove(trace_);
    std::vector<std::string> all = {NUI_BINARY, "--trace", trace_};
    all.insert(all.end(), args.begin(), args.end());
    const std::string pictures = dir_ + "/pictures";
    const std::string config = dir_ + "/config";
    const std::string state = dir_ + "/state";
    const std::string err = dir_ + "/err.txt";
    pid_ = fork();
    if (pid_ == 0) {
        setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        if (asAPerson) unsetenv("CI");
        if (!std::freopen(err.c_str(), "w", stderr)) _exit(126);
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid_ < 0) return false;
    window_.clear();
    for (int attempt = 0; attempt < kAttempts && window_.empty(); ++attempt) {
        const std::string id = ShellOutput("xdotool search --onlyvisible --class nuinui 2>/dev/null | head -1");
        if (!id.empty()) window_ = id.substr(0, id.find('\n'));
        if (window_.empty()) std::this_thread::sleep_for(100ms);
    }
    if (window_.empty()) return false;
    // With no window manager the keyboard goes to the window under the pointer.
    Xdotool("mousemove --window " + window_ + " 100 100");
    Xdotool("windowfocus " + window_);
    return true;
}

size_t GameWindow::TracedTicks() const {
    std::ifstream in(trace_);
    std::string line;
    size_t lines = 0;
    while (std::getline(in, line)) lines += !nlohmann::json::parse(line, nullptr, false).is_discarded();
    return lines;
}

int GameWindow::LastScreen() const {
    const nlohmann::json last = LastLine(trace_);
    return last.is_null() ? -1 : last["screen"].get<int>();
}

std::vector<std::string> GameWindow::LastKeys() const {
    const nlohmann::json last = LastLine(trace_);
    return last.is_null() ? std::vector<std::string>{} : last["keys"].get<std::vector<std::string>>();
}

bool GameWindow::WaitForScreen(int screen) const {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (LastScreen() == screen) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

namespace {

// A picture being written is a hidden file beside its name until it is whole: not counted.
bool IsPicture(const fs::directory_entry& entry) { return entry.path().filename().string()[0] != '.'; }

}  // namespace

size_t GameWindow::PictureCount() const {
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(dir_ + "/pictures")) n += IsPicture(entry);
    return n;
}

std::vector<uint16_t> GameWindow::Photograph() {
    const size_t before = PictureCount();
    PressKey("F12", 100ms);
    for (int attempt = 0; attempt < kAttempts && PictureCount() == before; ++attempt) {
        std::this_thread::sleep_for(50ms);
    }
    std::string newest;
    for (const auto& entry : fs::directory_iterator(dir_ + "/pictures")) {
        if (!IsPicture(entry)) continue;
        if (newest.empty() || fs::last_write_time(entry) > fs::last_write_time(newest)) newest = entry.path();
    }
    std::this_thread::sleep_for(100ms);  // let the file be written out
    std::vector<uint16_t> pixels;
    int32_t w = 0, h = 0;
    std::string error;
    EXPECT_TRUE(LoadPng(newest.c_str(), &pixels, &w, &h, &error)) << error;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    return pixels;
}

std::pair<int, int> GameWindow::Size() const {
    const std::string shape = ShellOutput("xdotool getwindowgeometry --shell " + window_ + " 2>/dev/null");
    int width = 0, height = 0;
    for (size_t at = 0; at < shape.size();) {
        const size_t end = shape.find('\n', at);
        const std::string line = shape.substr(at, end - at);
        if (line.rfind("WIDTH=", 0) == 0) width = std::atoi(line.c_str() + 6);
        if (line.rfind("HEIGHT=", 0) == 0) height = std::atoi(line.c_str() + 7);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return {width, height};
}

int GameWindow::WaitForExit() {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(50ms);
    }
    return -1;
}

int GameWindow::Kill() {
    if (pid_ > 0) kill(pid_, SIGKILL);
    return WaitForExit();
}

int GameWindow::Stop() {
    if (pid_ > 0) kill(pid_, SIGTERM);
    return WaitForExit();
}

double Share(const std::vector<uint16_t>& pixels, uint16_t colour, int x0, int y0, int x1, int y1) {
    int hits = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) hits += pixels[y * 640 + x] == colour;
    }
    return static_cast<double>(hits) / ((x1 - x0) * (y1 - y0));
}
