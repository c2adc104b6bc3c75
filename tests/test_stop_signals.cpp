// Stop signals: SIGTERM, SIGINT and SIGHUP end a running game as its last frame would, with
// status 0, a trace of whole lines and a record that replays to that very trace.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/game_fixture.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts the program with its output going nowhere; returns its process id. In a window it
// draws through SDL's dummy video and sound drivers, named as a player may name them, so that
// the window's paced loop runs without a display.
pid_t Start(const std::vector<std::string>& args, bool inAWindow = false) {
    std::vector<const char*> argv = {NUI_BINARY};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int nowhere = open("/dev/null", O_RDWR);
        dup2(nowhere, STDIN_FILENO);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        if (inAWindow) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        execv(NUI_BINARY, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int raw = 0;
    waitpid(pid, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

size_t CountLines(const std::string& path) {
    const std::string text = ReadText(path);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Waits until the file holds some whole lines, so that the game is well into its ticks.
bool WaitForLines(const std::string& path, size_t lines) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (CountLines(path) >= lines) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(StopSignals, EndTheRunAsItsLastFrameWouldAndTheRecordReplays) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const std::string trace = TempPath("stopped.jsonl");
        const std::string record = TempPath("stopped.txt");
        std::remove(trace.c_str());  // the last signal's run must not be taken for this one's
        // The autopilot plays, so that the record holds key changes to replay.
        const pid_t pid = Start({"--headless", "--frames", "2000000000", "--seed", "5",
                                 "--autopilot", "--trace", trace, "--record", record});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitForLines(trace, 40)) << "the game did not start";
        kill(pid, signal);
        EXPECT_EQ(Wait(pid), 0);

        const std::string text = ReadText(trace);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << "the trace ends in the middle of a line";
        const std::vector<nlohmann::json> stopped = ReadTrace(trace);
        ASSERT_GE(stopped.size(), 40u);
        EXPECT_EQ(stopped.back()["tick"], stopped.size());

        const std::string replayedTrace = TempPath("replayed.jsonl");
        const ProgramRun replay = RunNuinui({"--headless", "--frames", std::to_string(stopped.size()),
                                             "--input", record, "--trace", replayedTrace});
        ASSERT_EQ(replay.status, 0) << replay.err;
        EXPECT_EQ(ReadText(replayedTrace), text);
    }
}

// In a window the loop sleeps to each tick's deadline. A stop signal must wake that sleep, not
// wait it out: at one tick a second, the signal comes just after a tick has begun, so a sleep
// that slept on would end the run about a second later.
TEST(StopSignals, EndTheWindowsSleepAtOnce) {
    const std::string trace = TempPath("stopped_window.jsonl");
    std::remove(trace.c_str());
    const pid_t pid = Start({"--fps", "1", "--seed", "5", "--autopilot", "--trace", trace},
                            /*inAWindow=*/true);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForLines(trace, 2)) << "the game did not start";
    const size_t ticks = CountLines(trace);
    ASSERT_TRUE(WaitForLines(trace, ticks + 1)) << "the next tick did not come";
    const auto signalled = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(pid), 0);
    const auto took = std::chrono::steady_clock::now() - signalled;
    constexpr auto kWellWithinATick = std::chrono::milliseconds(500);
    EXPECT_LT(took, kWellWithinATick);
    const std::string text = ReadText(trace);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the trace ends in the middle of a line";
}

}  // namespace
