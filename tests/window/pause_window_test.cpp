// A paused game in a real window under Xvfb sleeps: paused with P, by losing the focus to
// another window, or minimised (under a window manager, openbox), its threads wake a few times a
// second at most, its sound device among them (SDL's dummy driver, whose thread wakes for every
// buffer while the device is open); it goes on at once when the pause ends, and a stop signal
// still ends it within its longest wait; an effect sounding when the pause came is heard to its
// end before the sound device rests, and the device plays again as the game goes on.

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
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/game_fixture.h"
#include "window/window_driver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A game that polled every 10 ms woke about 100 times a second, 140 with its sound device
// open; one that waits wakes twice a second for the stop signals' sake.
constexpr double kMostWakeUpsPerSecond = 10;
constexpr auto kCounted = 3s;
// A tick or two at 30 ticks a second, and the X server's, xdotool's and this test's own delays.
constexpr auto kGoesOnWithin = 200ms;
constexpr int kTimesGoneOn = 4;
// The paused game's longest wait is half a second, and the exit's own work comes after it.
constexpr auto kStopsWithin = 1s;
// The ticks have stopped when the trace has not grown for this long (ten ticks).
constexpr auto kStillFor = 330ms;
// The effect sounding when the pause came is heard to its end before the device rests.
constexpr auto kSoundHeardOut = 1s;
constexpr int kAttempts = 300;
constexpr char kAngelsCry[] = "\"sounds\":[\"天使.wav\"]";

// Context switches of every thread of the process, by thread, as the kernel counts them.
std::map<std::string, uint64_t> ContextSwitches(pid_t pid) {
    std::map<std::string, uint64_t> counts;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        uint64_t sum = 0;
        while (std::getline(status, line)) {
            if (line.find("ctxt_switches:") != std::string::npos) {
                sum += std::strtoull(line.substr(line.find(':') + 1).c_str(), nullptr, 10);
            }
        }
        counts[task.path().filename().string()] = sum;
    }
    return counts;
}

// Wake-ups a second over the time counted: each thread's switches since the first count (a
// thread that began meanwhile counts whole).
double WakeUpsPerSecond(pid_t pid) {
    const std::map<std::string, uint64_t> before = ContextSwitches(pid);
    std::this_thread::sleep_for(kCounted);
    uint64_t woken = 0;
    for (const auto& [thread, count] : ContextSwitches(pid)) {
        const auto was = before.find(thread);
        woken += count - (was == before.end() ? 0 : std::min(was->second, count));
    }
    return static_cast<double>(woken) / std::chrono::duration<double>(kCounted).count();
}

uintmax_t Size(const std::string& path) {
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

// Waits until the trace has stopped growing; false when it went on.
bool TicksStop(const std::string& trace) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const uintmax_t was = Size(trace);
        std::this_thread::sleep_for(kStillFor);
        if (Size(trace) == was) return true;
    }
    return false;
}

// How long after now the trace grows by a tick (the limit when it does not within it).
Clock::duration UntilTheNextTick(const std::string& trace, Clock::time_point since) {
    const uintmax_t was = Size(trace);
    const auto limit = since + 5 * kGoesOnWithin;
    while (Clock::now() < limit && Size(trace) == was) std::this_thread::sleep_for(1ms);
    return Clock::now() - since;
}

std::string Title(const std::string& window) {
    return ShellOutput("xdotool getwindowname " + window + " 2>/dev/null");
}

// A way to pause the game and to end the pause, as xdotool does them.
// The window's title while the player has paused the game, in the default language.
constexpr char kPausedInTheTitle[] = "一時停止中";

struct PauseWay {
    const char* name;
    void (*pause)(const std::string& window);
    void (*goOn)(const std::string& window);
    bool titleSaysPaused;
};

void PressP(const std::string&) { PressKey("p", 100ms); }
// Down only: the pause ends as the key goes down.
void PressPDown(const std::string&) { Xdotool("keydown p"); }
// With no window manager the root window takes the focus as another window would.
void FocusTheRoot(const std::string&) {
    const std::string root = ShellOutput("xdotool search --maxdepth 0 --name '' 2>/dev/null");
    Xdotool("windowfocus " + root.substr(0, root.find('\n')));
}
// The focus back leaves the game paused until the player resumes it with P.
void FocusTheGameAndPressP(const std::string& window) {
    Xdotool("windowfocus " + window);
    PressPDown(window);
}
void Minimise(const std::string& window) { Xdotool("windowminimize " + window); }
// Minimised, the window has lost the focus too: restored, it stays paused until P.
void RestoreAndPressP(const std::string& window) {
    Xdotool("windowactivate --sync " + window);
    PressPDown(window);
}

// A program of the machine's, its output nowhere.
pid_t SpawnQuietly(const std::string& program) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) {
            _exit(126);
        }
        execlp(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void EndQuietly(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

class PausedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // A sound device whose thread runs as a real one's does, without a sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = TempPath("paused_window");
        fs::remove_all(dir_);
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Plays the title, pauses the game the way given and counts its wake-ups, ends the pause;
    // then pauses it and ends the pause again a few times, timing how soon the ticks go on (a
    // game that slept through the events would go on when its sleep ended, at some moment of
    // it: once in a while soon enough).
    void SleepsAndGoesOn(const PauseWay& way) {
        SCOPED_TRACE(way.name);
        GameWindow game(dir_);
        ASSERT_TRUE(game.Start({"--seed", "4", "--scale", "1"})) << "no game window appeared";
        ASSERT_TRUE(game.WaitForScreen(0));
        const std::string trace = dir_ + "/trace.jsonl";
        for (int time = 0; time < kTimesGoneOn; ++time) {
            way.pause(game.Id());
            ASSERT_TRUE(TicksStop(trace)) << "the game did not pause";
            if (way.titleSaysPaused) {
                EXPECT_NE(Title(game.Id()).find(kPausedInTheTitle), std::string::npos);
            }
            double wakeUps = -1;
            if (time == 0) {
                std::this_thread::sleep_for(kSoundHeardOut);
                wakeUps = WakeUpsPerSecond(game.Pid());
                EXPECT_LE(wakeUps, kMostWakeUpsPerSecond) << "the paused game does not sleep";
            }
            const auto asked = Clock::now();
            way.goOn(game.Id());
            const auto took = UntilTheNextTick(trace, asked);
            const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
            if (time == 0) {
                std::printf("%s: %.1f wake-ups a second while paused; went on %lld ms after\n",
                            way.name, wakeUps, static_cast<long long>(tookMs));
            }
            EXPECT_LT(took, kGoesOnWithin) << "the game went on " << tookMs << " ms late";
            Xdotool("keyup p");
            if (way.titleSaysPaused) {
                EXPECT_EQ(Title(game.Id()).find(kPausedInTheTitle), std::string::npos);
            }
        }
        // A stop signal ends the paused game within its longest wait.
        way.pause(game.Id());
        ASSERT_TRUE(TicksStop(trace)) << "the game did not pause";
        std::this_thread::sleep_for(kSoundHeardOut);
        const auto signalled = Clock::now();
        EXPECT_EQ(game.Stop(), 0);
        EXPECT_LT(Clock::now() - signalled, kStopsWithin) << "the stop signal waited";
    }

    std::string dir_;
};

TEST_F(PausedWindow, SleepsAndGoesOnAtOnce) {
    const PauseWay kWays[] = {
        {"P", PressP, PressPDown, true},
        {"the focus lost to another window", FocusTheRoot, FocusTheGameAndPressP, true},
    };
    for (const PauseWay& way : kWays) SleepsAndGoesOn(way);
}

// The samples SDL's disk driver has written, 16-bit as the game asks for them.
std::vector<int16_t> Played(const std::string& path) {
    const std::string bytes = ReadAll(path);
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    return samples;
}

// Samples from the first sounding one to the last.
size_t SoundingSpan(const std::vector<int16_t>& samples) {
    const auto sounds = [](int16_t sample) { return sample != 0; };
    const auto first = std::find_if(samples.begin(), samples.end(), sounds);
    if (first == samples.end()) return 0;
    const auto last = std::find_if(samples.rbegin(), samples.rend(), sounds);
    return static_cast<size_t>(last.base() - first);
}

// Waits until the file has stopped growing; false when it went on.
bool StopsGrowing(const std::string& path) {
    for (int attempt = 0; attempt < kAttempts / 10; ++attempt) {
        const uintmax_t was = Size(path);
        std::this_thread::sleep_for(kStillFor);
        if (Size(path) == was && was > 0) return true;
    }
    return false;
}

// The angel's cry, a second long, comes as a game starts; P just after it lets it sound to its
// end before the device rests (SDL's disk driver writes every buffer the device plays, silence
// too, so a resting device is a file that stops growing), and the device plays again, its file
// begun afresh, once the game goes on.
TEST_F(PausedWindow, HearsTheSoundOutThenRestsItUntilTheGameGoesOn) {
    const std::string played = dir_ + "/played.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
    GameWindow game(dir_);
    ASSERT_TRUE(game.Start({"--seed", "4", "--scale", "1"})) << "no game window appeared";
    ASSERT_TRUE(game.WaitForScreen(0));
    const std::string trace = dir_ + "/trace.jsonl";
    PressKey("shift", 100ms);
    bool cried = false;
    for (int attempt = 0; attempt < kAttempts * 10 && !cried; ++attempt) {
        cried = ReadAll(trace).find(kAngelsCry) != std::string::npos;
        if (!cried) std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(cried) << "the game did not start";
    Xdotool("key p");
    ASSERT_TRUE(TicksStop(trace)) << "the game did not pause";
    ASSERT_TRUE(StopsGrowing(played)) << "the sound device did not rest";
    // Stereo at 44 100 samples a second, as the device was opened.
    constexpr size_t kCrySamples = 2 * 44100;
    EXPECT_GE(SoundingSpan(Played(played)), kCrySamples * 9 / 10) << "the cry was cut off";

    const uintmax_t rested = Size(played);
    Xdotool("key p");
    bool playsAgain = false;
    for (int attempt = 0; attempt < kAttempts && !playsAgain; ++attempt) {
        std::this_thread::sleep_for(10ms);
        const uintmax_t now = Size(played);
        playsAgain = now != rested && now > 0;
    }
    EXPECT_TRUE(playsAgain) << "the sound device stayed closed";
    EXPECT_EQ(game.Stop(), 0);
}

TEST_F(PausedWindow, MinimisedSleepsAndGoesOnAtOnceRestored) {
    if (ShellOutput("command -v openbox").empty()) GTEST_SKIP() << "no openbox";
    const pid_t windowManager = SpawnQuietly("openbox");
    ASSERT_GT(windowManager, 0);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!ShellOutput("xdotool search --class openbox 2>/dev/null").empty()) break;
        std::this_thread::sleep_for(50ms);
    }
    SleepsAndGoesOn({"minimised", Minimise, RestoreAndPressP, false});
    EndQuietly(windowManager);
}

}  // namespace
