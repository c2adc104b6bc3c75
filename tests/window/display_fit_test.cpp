// The window on a desktop of its own, an X server (Xvfb, whose screen is also a file to read):
// on 1600 x 1200 pixels a --scale too large for it is lowered to the largest that fits, with a
// note; in fullscreen (under a window manager, openbox) the picture is enlarged by whole
// pixels, twice, between black bars, whichever way the window shows it, and the pause shows
// over it, dimmed with its label, while the game's frame and screenshots stay undimmed. On a
// desktop of 3840 x 2160 the window opens four times as large, and resized by hand it takes
// the largest whole multiple that fits, black around it.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "host/options_menu.h"
#include "platform/screenshot.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each wait ends at once when what it waits for comes; long for a busy test machine.
constexpr int kAttempts = 300;

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
// The pause label's pink edge: brighter than anything in a frame at half its brightness.
constexpr uint16_t kLabelEdge = 0xFC10;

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
    explicit LargeDesktop(int width = 1600, int height = 1200) : desktopWidth_(width), desktopHeight_(height) {}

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
            const std::string screen = std::to_string(desktopWidth_) + "x" +
                                       std::to_string(desktopHeight_) + "x24";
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

    const int desktopWidth_;
    const int desktopHeight_;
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

// A picture found on the screen: where the window's inside is, and what lies there.
struct PictureCheck {
    int wrongPixels = 0;  // in the picture, not the frame (dimmed while paused) enlarged
    int litBars = 0;      // around the picture, not black
    int labelPixels = 0;  // of the pause label's edge
};

// The window's inside at (x, y), width x height, on the screen: the frame enlarged by the scale
// in its middle, black around it. While paused the picture is the frame at half its brightness,
// but for the label in the middle (the box its pink edge spans).
PictureCheck CheckPicture(const std::vector<uint16_t>& screen, int screenWidth, int x, int y, int width,
                          int height, const std::vector<uint16_t>& frame, int scale, bool paused) {
    PictureCheck check;
    const int left = x + (width - kFrameWidth * scale) / 2;
    const int top = y + (height - kFrameHeight * scale) / 2;
    int labelLeft = x + width, labelRight = x, labelTop = y + height, labelBottom = y;
    for (int sy = y; sy < y + height; ++sy) {
        for (int sx = x; sx < x + width; ++sx) {
            if (screen[static_cast<size_t>(sy) * screenWidth + sx] != kLabelEdge) continue;
            ++check.labelPixels;
            labelLeft = std::min(labelLeft, sx), labelRight = std::max(labelRight, sx);
            labelTop = std::min(labelTop, sy), labelBottom = std::max(labelBottom, sy);
        }
    }
    for (int sy = y; sy < y + height; ++sy) {
        for (int sx = x; sx < x + width; ++sx) {
            const uint16_t shown = screen[static_cast<size_t>(sy) * screenWidth + sx];
            const bool inPicture = sx >= left && sx < left + kFrameWidth * scale && sy >= top &&
                                   sy < top + kFrameHeight * scale;
            if (!inPicture) {
                check.litBars += shown != 0;
                continue;
            }
            const bool inLabel = sx >= labelLeft && sx <= labelRight && sy >= labelTop && sy <= labelBottom;
            if (inLabel) continue;
            const uint16_t pixel = frame[static_cast<size_t>((sy - top) / scale) * kFrameWidth + (sx - left) / scale];
            check.wrongPixels += shown != (paused ? static_cast<uint16_t>((pixel >> 1) & 0x7BEF) : pixel);
        }
    }
    return check;
}

// The tick of the trace's last line.
int64_t LastTracedTick(const std::string& trace) {
    std::ifstream in(trace);
    std::string line, last;
    while (std::getline(in, line)) {
        if (!line.empty()) last = line;
    }
    const size_t at = last.find("\"tick\":");
    return at == std::string::npos ? -1 : std::atoll(last.c_str() + at + 7);
}

// In fullscreen the picture is the frame doubled, pixel for pixel, in the middle of the screen,
// and the rest is black: never 2.5 times, which would blur every pixel. Paused, the picture is
// dimmed with the label over its middle, but F12 keeps the frame itself, the very picture a
// --screenshot of the same tick makes.
TEST_F(LargeDesktop, FullscreenEnlargesByWholePixelsBetweenBlackBarsAndShowsThePause) {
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
        StartGame({"--fullscreen", "--input", script, "--seed", "7", "--frames", "100000", "--trace", trace},
                  w.environment);
        const std::string window = FindWindow();
        ASSERT_FALSE(window.empty()) << ReadText(dir_ + "/err.txt");
        const std::string desktop = std::to_string(desktopWidth_) + "x" + std::to_string(desktopHeight_);
        ASSERT_TRUE(WaitFor([&] { return WindowSize(window) == desktop; }))
            << "the window did not go fullscreen: " << WindowSize(window);
        ASSERT_TRUE(WaitFor([&] { return OnTheStage(trace); })) << "the stage did not begin";
        Press(window, "p");  // paused, the frame on show stays
        // Paused once the trace stops growing.
        int64_t tick = LastTracedTick(trace);
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            std::this_thread::sleep_for(200ms);
            const int64_t now = LastTracedTick(trace);
            if (now == tick) break;
            tick = now;
        }
        const std::vector<uint16_t> frame = Photograph(window);
        ASSERT_EQ(frame.size(), static_cast<size_t>(kFrameWidth * kFrameHeight));
        // The X server shows the paused frame once it has drawn what the game sent last.
        PictureCheck check;
        bool read = false;
        WaitFor([&] {
            int width = 0, height = 0;
            const std::vector<uint16_t> screen = ReadScreen(dir_ + "/screen/Xvfb_screen0", &width, &height);
            read = width == desktopWidth_ && height == desktopHeight_;
            if (!read) return false;
            check = CheckPicture(screen, width, 0, 0, width, height, frame, 2, true);
            return check.wrongPixels == 0 && check.litBars == 0 && check.labelPixels > 1000;
        });
        ASSERT_TRUE(read) << "the X server's screen could not be read at the desktop's size";
        EXPECT_EQ(check.wrongPixels, 0) << "the picture is not the frame doubled and dimmed in the middle";
        EXPECT_EQ(check.litBars, 0) << "the bars are not black";
        EXPECT_GT(check.labelPixels, 1000) << "no pause label";
        Stop(&game_);

        // The same tick played headless: its screenshot is the frame F12 kept, undimmed.
        const std::string shot = dir_ + "/tick.png";
        fs::remove(shot);
        const pid_t headless = Spawn({NUI_BINARY, "--headless", "--input", script, "--seed", "7", "--frames",
                                      std::to_string(tick), "--screenshot", std::to_string(tick) + ":" + shot},
                                     dir_ + "/headless.txt");
        waitpid(headless, nullptr, 0);
        std::vector<uint16_t> pixels;
        int32_t w2 = 0, h2 = 0;
        std::string error;
        ASSERT_TRUE(LoadPng(shot.c_str(), &pixels, &w2, &h2, &error)) << error << ReadText(dir_ + "/headless.txt");
        EXPECT_TRUE(pixels == frame) << "F12 while paused is not the game's frame of tick " << tick;
    }
}

// The window's inside on the screen: its place and size, as xwininfo has them (xdotool's place
// is that of the inside moved by the frame's edge once more).
struct Inside {
    int x = 0, y = 0, width = 0, height = 0;
};
Inside InsideOf(const std::string& window) {
    const std::string shape = ShellOutput("xwininfo -id " + window + " 2>/dev/null");
    Inside inside;
    for (const auto& [name, field] :
         {std::pair{"Absolute upper-left X:", &inside.x}, std::pair{"Absolute upper-left Y:", &inside.y},
          std::pair{"Width:", &inside.width}, std::pair{"Height:", &inside.height}}) {
        const size_t at = shape.find(name);
        if (at != std::string::npos) *field = std::atoi(shape.c_str() + at + std::strlen(name));
    }
    return inside;
}

class HugeDesktop : public LargeDesktop {
protected:
    HugeDesktop() : LargeDesktop(3840, 2160) {}
};

// Auto is the largest whole multiple that fits the work area, four times on 3840 x 2160; the
// player resizes the window and the picture takes the largest multiple that fits the new
// size, in its middle, black around it.
TEST_F(HugeDesktop, TheWindowOpensAsLargeAsFitsAndAResizedOneTakesTheLargestWholeMultiple) {
    if (ShellOutput("command -v openbox").empty() || ShellOutput("command -v xwininfo").empty()) {
        GTEST_SKIP() << "no openbox or xwininfo";
    }
    StartWindowManager();
    StartGame({"--no-config", "--seed", "1", "--frames", "100000"});
    const std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << ReadText(dir_ + "/err.txt");
    EXPECT_EQ(WindowSize(window), "2560x1920");
    const struct {
        int width, height, scale;
    } kSizes[] = {{1500, 1000, 2}, {2000, 1500, 3}, {700, 2000, 1}};
    for (const auto& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const std::string wanted = std::to_string(size.width) + "x" + std::to_string(size.height);
        ShellOutput("xdotool windowsize " + window + " " + std::to_string(size.width) + " " +
                    std::to_string(size.height));
        for (int attempt = 0; attempt < kAttempts && WindowSize(window) != wanted; ++attempt) {
            std::this_thread::sleep_for(50ms);
        }
        ASSERT_EQ(WindowSize(window), wanted);
        // The pointer, which the X server draws into its screen, out of the way.
        ShellOutput("xdotool mousemove " + std::to_string(desktopWidth_ - 1) + " " + std::to_string(desktopHeight_ - 1));
        Press(window, "p");
        std::this_thread::sleep_for(500ms);
        const std::vector<uint16_t> frame = Photograph(window);
        ASSERT_EQ(frame.size(), static_cast<size_t>(kFrameWidth * kFrameHeight));
        for (const auto& entry : fs::directory_iterator(dir_ + "/pictures")) fs::remove(entry);
        std::this_thread::sleep_for(300ms);
        int width = 0, height = 0;
        const std::vector<uint16_t> screen = ReadScreen(dir_ + "/screen/Xvfb_screen0", &width, &height);
        ASSERT_EQ(width, desktopWidth_);
        const Inside inside = InsideOf(window);
        ASSERT_EQ(inside.width, size.width);
        const PictureCheck check =
            CheckPicture(screen, width, inside.x, inside.y, inside.width, inside.height, frame, size.scale, true);
        EXPECT_EQ(check.wrongPixels, 0) << "the picture is not the frame at the largest whole multiple";
        EXPECT_EQ(check.litBars, 0) << "around the picture is not black";
        EXPECT_GT(check.labelPixels, 0) << "no pause label";
        Press(window, "p");
    }
}

}  // namespace

namespace {

// True when the trace has not grown for a while: the game waits.
bool TraceStands(const std::string& trace) {
    const int64_t before = LastTracedTick(trace);
    std::this_thread::sleep_for(700ms);
    return LastTracedTick(trace) == before;
}

// A game paused for the focus lost stays paused when the focus comes back, until the pause key.
TEST_F(LargeDesktop, APauseForTheFocusLostWaitsForThePauseKey) {
    if (ShellOutput("command -v openbox").empty() || ShellOutput("command -v xwininfo").empty()) {
        GTEST_SKIP() << "no openbox or xwininfo";
    }
    StartWindowManager();
    const std::string trace = dir_ + "/focus.jsonl";
    StartGame({"--no-config", "--seed", "1", "--frames", "100000", "--trace", trace});
    const std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << ReadText(dir_ + "/err.txt");
    ShellOutput("xdotool windowfocus --sync " + window + " 2>/dev/null");
    for (int attempt = 0; attempt < kAttempts && LastTracedTick(trace) < 10; ++attempt) std::this_thread::sleep_for(50ms);
    ASSERT_FALSE(TraceStands(trace)) << "the game does not run";
    const std::string root = ShellOutput("xwininfo -root | sed -n 's/.*Window id: \\(0x[0-9a-f]*\\).*/\\1/p'");
    ShellOutput("xdotool windowfocus " + root.substr(0, root.find('\n')) + " 2>/dev/null");
    EXPECT_TRUE(TraceStands(trace)) << "losing the focus does not pause";
    ShellOutput("xdotool windowfocus --sync " + window + " 2>/dev/null");
    EXPECT_TRUE(TraceStands(trace)) << "the focus back resumes the game by itself";
    Press(window, "p");
    EXPECT_FALSE(TraceStands(trace)) << "the pause key does not resume";
}

}  // namespace

namespace {

// The value of a line "name = value" of the settings file, -1 without one.
int KeptValue(const std::string& text, const std::string& name) {
    const size_t at = text.find("\n" + name + " = ");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + name.size() + 4);
}

// The window resized and moved by hand opens there next time, at that size, and a run left
// alone there writes nothing (the window manager's frame never shifts the place kept); a place
// on no screen is passed over for the largest whole multiple that fits.
TEST_F(HugeDesktop, TheSizeAndPlaceTheWindowIsLeftAtAreKeptWhileOnAScreen) {
    if (ShellOutput("command -v openbox").empty() || ShellOutput("command -v xwininfo").empty()) {
        GTEST_SKIP() << "no openbox or xwininfo";
    }
    StartWindowManager();
    const std::string config = dir_ + "/place.ini";
    const auto open = [&] {
        StartGame({"--config", config, "--seed", "1", "--frames", "100000"});
        return FindWindow();
    };
    std::string window = open();
    ASSERT_FALSE(window.empty()) << ReadText(dir_ + "/err.txt");
    ShellOutput("xdotool windowsize " + window + " 1500 1000 windowmove " + window + " 300 200");
    Inside left;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        left = InsideOf(window);
        if (left.width == 1500 && left.height == 1000 && left.x != 0 && left.x < 600) break;
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(left.width, 1500);
    std::this_thread::sleep_for(300ms);  // the moves' events taken
    Stop(&game_);
    const std::string kept = ReadText(config);
    EXPECT_EQ(KeptValue(kept, "width"), 1500) << kept;
    EXPECT_EQ(KeptValue(kept, "height"), 1000) << kept;

    window = open();
    ASSERT_FALSE(window.empty()) << ReadText(dir_ + "/err.txt");
    std::this_thread::sleep_for(1000ms);
    const Inside again = InsideOf(window);
    EXPECT_EQ(std::tuple(again.x, again.y, again.width, again.height),
              std::tuple(left.x, left.y, left.width, left.height)) << "not where it was left";
    Stop(&game_);
    EXPECT_EQ(ReadText(config), kept) << "a window left where it opened changed the settings";

    std::string offScreen = kept;
    const size_t at = offScreen.find("\nleft = ");
    ASSERT_NE(at, std::string::npos);
    offScreen.replace(at, offScreen.find('\n', at + 1) - at, "\nleft = 9000");
    WriteFile(config, offScreen);
    window = open();
    ASSERT_FALSE(window.empty()) << ReadText(dir_ + "/err.txt");
    EXPECT_EQ(WindowSize(window), "2560x1920") << "a place on no screen was taken";
}

}  // namespace

namespace {

std::string Title(const std::string& window) {
    const std::string name = ShellOutput("xdotool getwindowname " + window + " 2>/dev/null");
    return name.substr(0, name.find('\n'));
}

bool TitleBecomes(const std::string& window, const std::string& title) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (Title(window) == title) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// The pause speaks the player's language, in the title as over the frame, and is drawn afresh
// when the options screen closes over it: the language changed there is the label's.
TEST_F(LargeDesktop, ThePauseSpeaksTheLanguageChosenWhileItWaits) {
    StartGame({"--no-config", "--seed", "1", "--frames", "100000"});
    const std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << ReadText(dir_ + "/err.txt");
    ShellOutput("xdotool mousemove --window " + window + " 100 100");
    Press(window, "p");
    EXPECT_TRUE(TitleBecomes(window, "ヌイヌイルミポ — 一時停止中 (Pキーで再開)")) << Title(window);
    Press(window, "Escape");
    std::this_thread::sleep_for(300ms);
    const int languageRow = FirstPagePlace(OpenedMenu(true, 2), FirstRow::kLanguage);
    for (int n = 0; n < languageRow; ++n) Press(window, "Down");
    Press(window, "Right");
    Press(window, "Escape");
    EXPECT_TRUE(TitleBecomes(window, "ヌイヌイルミポ — Paused (Press P to resume)")) << Title(window);
}

}  // namespace
