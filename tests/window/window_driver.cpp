#include "window/window_driver.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/screenshot.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each wait ends at once when what it waits for comes; long for a busy test machine.
constexpr int kAttempts = 300;
constexpr auto kLongestWait = std::chrono::seconds(15);

// The pictures saved so far. The game holds a picture's name with an empty file and replaces
// it with the whole picture, written under a hidden name and renamed: a name that shows and is
// not empty is a whole picture.
std::set<std::string> SavedPictures(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::error_code error;
        const bool hidden = entry.path().filename().string().rfind('.', 0) == 0;
        if (!hidden && fs::file_size(entry.path(), error) > 0 && !error) names.insert(entry.path());
    }
    return names;
}

// The newest whole line of the trace, parsed; null before the first.
nlohmann::json LastLine(const std::string& trace) {
    std::ifstream in(trace);
    std::string line;
    nlohmann::json last;
    while (std::getline(in, line)) {
        // With exceptions off, a line the game is still writing parses as discarded and is
        // skipped, so the result stays at the last whole line.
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
    // SIGKILL cannot be caught, so the blocking waitpid that follows gets its child and leaves no
    // zombie.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

bool GameWindow::Start(const std::vector<std::string>& args, bool asAPerson) {
    std::vector<std::string> traced = {"--trace", trace_};
    traced.insert(traced.end(), args.begin(), args.end());
    return Launch(traced, asAPerson);
}

bool GameWindow::StartUntraced(const std::vector<std::string>& args) { return Launch(args, false); }

bool GameWindow::Launch(const std::vector<std::string>& args, bool asAPerson) {
    fs::remove(trace_);
    std::vector<std::string> all = {NUI_BINARY};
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
    return WaitUntil([&] { return LastScreen() == screen; });
}

bool GameWindow::WaitForScreenAtRest(int screen) const {
    return WaitUntil([&] {
        const nlohmann::json last = LastLine(trace_);
        return !last.is_null() && last["screen"] == screen && last["keys"].empty();
    });
}

// The newest traced tick holds all the keys.
bool GameWindow::Holds(const std::vector<std::string>& keys) const {
    const std::vector<std::string> held = LastKeys();
    return std::all_of(keys.begin(), keys.end(), [&](const std::string& key) {
        return std::find(held.begin(), held.end(), key) != held.end();
    });
}

bool GameWindow::WaitForKeys(const std::vector<std::string>& keys) const {
    return WaitUntil([&] { return Holds(keys); });
}

bool GameWindow::WaitForTicks(size_t ticks) const {
    return WaitUntil([&] { return TracedTicks() >= ticks; });
}

bool GameWindow::Ended() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    return true;
}

bool GameWindow::HoldUntilTraced(const std::string& key, const std::string& gameKey, size_t ticks) {
    Xdotool("keydown " + key);
    const size_t from = TracedTicks();
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() < deadline) {
        seen = Holds({gameKey});
        if (seen || TracedTicks() >= from + ticks || Ended()) break;
        std::this_thread::sleep_for(20ms);
    }
    Xdotool("keyup " + key);
    return seen;
}

int GameWindow::HoldUntilItEnds(const std::string& key) {
    Xdotool("keydown " + key);
    const int status = WaitForExit();
    Xdotool("keyup " + key);
    return status;
}

std::vector<uint16_t> GameWindow::Photograph() {
    const std::set<std::string> before = SavedPictures(dir_ + "/pictures");
    PressKey("F12", 100ms);
    std::string added;
    for (int attempt = 0; attempt < kAttempts && added.empty(); ++attempt) {
        for (const std::string& name : SavedPictures(dir_ + "/pictures")) {
            if (before.count(name) == 0) added = name;
        }
        if (added.empty()) std::this_thread::sleep_for(50ms);
    }
    std::vector<uint16_t> pixels;
    int32_t w = 0, h = 0;
    std::string error;
    EXPECT_TRUE(LoadPng(added.c_str(), &pixels, &w, &h, &error)) << "no picture saved: " << error;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    return pixels;
}

std::pair<int, int> GameWindow::Size() const {
    const std::string shape = ShellOutput("xdotool getwindowgeometry --shell " + window_ + " 2>/dev/null");
    int width = 0, height = 0;
    for (size_t at = 0; at < shape.size();) {
        const size_t end = shape.find('\n', at);
        // Without a final newline `end` is npos; substr then takes the rest and the loop breaks
        // below.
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
            // Once reaped, the id may be given to another process, so the destructor must not
            // signal it.
            pid_ = -1;
            // Death by a signal follows the shell's convention: SIGTERM, 15, gives 143.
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

// x1 and y1 are exclusive: 0, 440, 640, 480 covers 640 x 40 = 25600 pixels. The rectangle must not
// be empty and must lie inside the picture.
double Share(const std::vector<uint16_t>& pixels, uint16_t colour, int x0, int y0, int x1, int y1) {
    int hits = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) hits += pixels[y * 640 + x] == colour;
    }
    return static_cast<double>(hits) / ((x1 - x0) * (y1 - y0));
}
