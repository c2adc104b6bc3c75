// The window on a desktop of 1600 x 1200 pixels, an X server of its own (Xvfb, whose screen
// is also a file to read): a --scale too large for it is lowered to the largest that fits, with
// a note; in fullscreen (under a window manager, openbox) the picture is enlarged by whole
// pixels, twice, between black bars, whichever way the window shows it.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/screenshot.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each wait ends at once when what it waits for comes; long for a busy test machine.
constexpr int kAttempts = 300;

constexpr int kDesktopWidth = 1600;
constexpr int kDesktopHeight = 1200;
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

pid_t Spawn(const std::vector<std::string>& args, const std::string& errPath,
            const std::vector<std::string>& environment = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
        if (!errPath.empty() && !std::freopen(errPath.c_str(), "w", stderr)) _exit(126);
        if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void Stop(pid_t* pid) {
    if (*pid <= 0) return;
    kill(*pid, SIGTERM);
    waitpid(*pid, nullptr, 0);
    *pid = -1;
}

// An X server with the large desktop, its screen kept in a file.
class LargeDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (ShellOutput("command -v Xvfb").empty()) GTEST_SKIP() << "no Xvfb";
        dir_ = TempPath("desktop");
        fs::remove_all(dir_);
        fs::create_directories(dir_ + "/screen");
        fs::create_directories(dir_ + "/pictures");
        setenv("XDG_PICTURES_DIR", (dir_ + "/pictures").c_str(), 1);
        setenv("XDG_STATE_HOME", (dir_ + "/state").c_str(), 1);
        // Xvfb picks a free display and writes its number on the descriptor it is given. It does
        // not reset when its last client leaves, which would refuse the next game's connection.
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        server_ = fork();
        if (server_ == 0) {
            close(ends[0]);
            if (!std::freopen("/dev/null", "w", stderr)) _exit(126);
            const std::string screen = std::to_string(kDesktopWidth) + "x" +
                                       std::to_string(kDesktopHeight) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", std::to_string(ends[1]).c_str(), "-screen", "0",
                   screen.c_str(), "-fbdir", (dir_ + "/screen").c_str(), "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        // It writes the number and the newline apart, and ends when the newline finds the pipe
        // closed: read up to the newline (or the end, should it die).
        std::string number;
        char c = 0;
        while (read(ends[0], &c, 1) == 1 && c != '\n') number += c;
        close(ends[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
    }

    void TearDown() override {
        Stop(&game_);
        Stop(&windowManager_);
        Stop(&server_);
    }

    void StartWindowManager() {
        windowManager_ = Spawn({"openbox"}, "/dev/null");
        // Ready once the root window names it and what it supports, fullscreen among that: SDL
        // asks for fullscreen the way a window manager understands only when it finds one.
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const std::string root =
                ShellOutput("xprop -root _NET_SUPPORTING_WM_CHECK _NET_SUPPORTED 2>/dev/null");
            if (root.find("window id #") != std::string::npos &&
                root.find("_NET_WM_STATE_FULLSCREEN") != std::string::npos) {
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
    }

    void StartGame(std::vector<std::string> args, const std::vector<std::string>& environment = {}) {
        args.insert(args.begin(), NUI_BINARY);
        game_ = Spawn(args, dir_ + "/err.txt", environment);
    }

    std::string FindWindow() {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const std::string id =
                ShellOutput("xdotool search --onlyvisible --class nuinui 2>/dev/null | head -1");
            if (!id.empty()) return id.substr(0, id.find('\n'));
            std::this_thread::sleep_for(50ms);
        }
        return "";
    }

    // The window's size, "1280x960", as the X server has it.
    std::string WindowSize(const std::string& window) {
        const std::string geometry = ShellOutput("xdotool getwindowgeometry " + window);
        const size_t at = geometry.find("Geometry: ");
        if (at == std::string::npos) return "";
        return geometry.substr(at + 10, geometry.find('\n', at) - at - 10);
    }

    void Press(const std::string& window, const std::string& key) {
        ShellOutput("xdotool windowfocus " + window + " 2>/dev/null");
        ShellOutput("xdotool key --window " + window + " " + key + " 2>/dev/null");
    }

    // The frame on show, as the game's own F12 saves it.
    std::vector<uint16_t> Photograph(const std::string& window) {
        Press(window, "F12");
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            for (const auto& entry : fs::directory_iterator(dir_ + "/pictures")) {
                // Written under a hidden name and renamed over an empty file that holds the
                // name: looked at again until it reads whole.
                if (entry.path().filename().string().rfind('.', 0) == 0) continue;
                std::vector<uint16_t> pixels;
                int32_t w = 0, h = 0;
                std::string error;
                if (LoadPng(entry.path().c_str(), &pixels, &w, &h, &error)) return pixels;
            }
            std::this_thread::sleep_for(50ms);
        }
        return {};
    }

    std::string dir_;
    std::string display_;
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    pid_t game_ = -1;
};

// The X server's screen file (an XWD image) as RGB565 pixels, as the game's frames are made.
std::vector<uint16_t> ReadScreen(const std::string& path, int* width, int* height) {
    const std::string file = ReadText(path);
    const auto field = [&](size_t n) {
        const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + 4 * n;
        return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
               static_cast<uint32_t>(p[2]) << 8 | p[3];
    };
    constexpr size_t kHeaderFields = 25;
    if (file.size() < 4 * kHeaderFields) return {};
    const uint32_t headerSize = field(0), byteOrder = field(7), bitsPerPixel = field(11),
                   bytesPerLine = field(12), redMask = field(14), greenMask = field(15),
                   blueMask = field(16), colours = field(19);
    *width = static_cast<int>(field(4));
    *height = static_cast<int>(field(5));
    if (bitsPerPixel != 32) return {};
    const size_t start = headerSize + colours * 12;
    if (file.size() < start + static_cast<size_t>(bytesPerLine) * static_cast<size_t>(*height)) return {};
    const auto channel = [](uint32_t pixel, uint32_t mask) {
        uint32_t value = pixel & mask;
        while (mask && !(mask & 1)) mask >>= 1, value >>= 1;
        return value;
    };
    std::vector<uint16_t> pixels;
    for (int y = 0; y < *height; ++y) {
        for (int x = 0; x < *width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + start +
                            static_cast<size_t>(y) * bytesPerLine + 4 * static_cast<size_t>(x);
            const uint32_t pixel = byteOrder == 0 ? (p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24)
                                                  : (p[3] | p[2] << 8 | p[1] << 16 | p[0] << 24);
            pixels.push_back(static_cast<uint16_t>((channel(pixel, redMask) >> 3) << 11 |
                                                   (channel(pixel, greenMask) >> 2) << 5 |
                                                   channel(pixel, blueMask) >> 3));
        }
    }
    return pixels;
}

// Waits until the condition holds; false when it never did.
template <typename Condition>
bool WaitFor(Condition holds) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (holds()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

const std::string kDesktopSize =
    std::to_string(kDesktopWidth) + "x" + std::to_string(kDesktopHeight);

// The newest whole line of the trace is a tick of the stage, whose sky fills the frame.
bool OnTheStage(const std::string& trace) {
    const std::string text = ReadText(trace);
    const size_t end = text.rfind('\n');
    if (end == std::string::npos) return false;
    const size_t previous = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
    const size_t begin = previous == std::string::npos ? 0 : previous + 1;
    const std::string line = text.substr(begin, end - begin);
    return line.find("\"screen\":1") != std::string::npos;
}

// The screen against the frame doubled in its middle: the pixels of the picture that differ,
// and those of the bars around it that are not black.
struct Shown {
    bool read = false;
    int wrongPixels = 0;
    int litBars = 0;
};

Shown Compare(const std::string& screenFile, const std::vector<uint16_t>& frame) {
    int width = 0, height = 0;
    const std::vector<uint16_t> screen = ReadScreen(screenFile, &width, &height);
    Shown shown;
    if (width != kDesktopWidth || height != kDesktopHeight || screen.empty()) return shown;
    shown.read = true;
    constexpr int kScale = 2;
    const int left = (kDesktopWidth - kFrameWidth * kScale) / 2;
    const int top = (kDesktopHeight - kFrameHeight * kScale) / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint16_t pixel = screen[static_cast<size_t>(y) * width + x];
            const bool inPicture = x >= left && x < left + kFrameWidth * kScale && y >= top &&
                                   y < top + kFrameHeight * kScale;
            if (!inPicture) {
                shown.litBars += pixel != 0;
                continue;
            }
            const int fx = (x - left) / kScale, fy = (y - top) / kScale;
            shown.wrongPixels += pixel != frame[static_cast<size_t>(fy) * kFrameWidth + fx];
        }
    }
    return shown;
}

// The note names what asked for the scale: --scale, or the settings file's line.
TEST_F(LargeDesktop, AScaleTooLargeForTheDesktopIsLoweredWithANote) {
    const std::string config = dir_ + "/settings.ini";
    std::ofstream(config) << "[texts]\nlanguage = ja\n[window]\nscale = 8\n";
    const struct {
        std::vector<std::string> args;
        std::string asked;
    } cases[] = {
        {{"--scale", "8", "--no-config"}, "--scale 8"},
        {{"--config", config}, config + ":4: [window] scale = 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--seed", "1"});
        StartGame(args);
        const std::string window = FindWindow();
        ASSERT_FALSE(window.empty()) << ReadText(dir_ + "/err.txt");
        EXPECT_EQ(WindowSize(window), "1280x960");
        // The note follows the window's opening: it may come a moment after the window shows.
        const std::string note = "nuinui: " + c.asked +
                                 " does not fit the desktop (1600 x 1200); the window is scaled 2 times instead";
        std::string err;
        for (int attempt = 0; attempt < kAttempts && err.find(note) == std::string::npos; ++attempt) {
            std::this_thread::sleep_for(50ms);
            err = ReadText(dir_ + "/err.txt");
        }
        EXPECT_NE(err.find(note), std::string::npos) << err;
        Stop(&game_);  // its window goes with it
    }
}

// In fullscreen the picture is the frame doubled, pixel for pixel, in the middle of the screen,
// and the rest is black: never 2.5 times, which would blur every pixel.
TEST_F(LargeDesktop, FullscreenEnlargesByWholePixelsBetweenBlackBars) {
    if (ShellOutput("command -v openbox").empty()) GTEST_SKIP() << "no openbox";
    StartWindowManager();
    const std::string script = dir_ + "/start.txt";
    WriteFile(script, "1 -\n3 shift\n4 -\n");  // into the stage, whose sky fills the frame
    const struct {
        const char* way;
        std::vector<std::string> environment;
    } kWays[] = {{"the window's surface", {}}, {"a renderer", {"SDL_RENDER_DRIVER=software"}}};
    for (const auto& w : kWays) {
        SCOPED_TRACE(w.way);
        for (const auto& entry : fs::directory_iterator(dir_ + "/pictures")) fs::remove(entry);
        const std::string trace = dir_ + "/trace.jsonl";
        fs::remove(trace);
        StartGame({"--fullscreen", "--input", script, "--frames", "100000", "--trace", trace},
                  w.environment);
        const std::string window = FindWindow();
        ASSERT_FALSE(window.empty()) << ReadText(dir_ + "/err.txt");
        ASSERT_TRUE(WaitFor([&] { return WindowSize(window) == kDesktopSize; }))
            << "the window did not go fullscreen: " << WindowSize(window);
        ASSERT_TRUE(WaitFor([&] { return OnTheStage(trace); })) << "the stage did not begin";
        Press(window, "p");  // paused, the frame on show stays
        const std::vector<uint16_t> frame = Photograph(window);
        ASSERT_EQ(frame.size(), static_cast<size_t>(kFrameWidth * kFrameHeight));
        // The X server shows the frame once it has drawn what the game sent last.
        Shown shown;
        WaitFor([&] {
            shown = Compare(dir_ + "/screen/Xvfb_screen0", frame);
            return shown.read && shown.wrongPixels == 0 && shown.litBars == 0;
        });
        ASSERT_TRUE(shown.read) << "the X server's screen could not be read";
        EXPECT_EQ(shown.wrongPixels, 0) << "the picture is not the frame doubled in the middle";
        EXPECT_EQ(shown.litBars, 0) << "the bars are not black";
        Stop(&game_);
    }
}

}  // namespace
