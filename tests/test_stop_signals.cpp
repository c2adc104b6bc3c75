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

// Starts the program with its output going nowhere; returns its process id.
pid_t Start(const std::vector<std::string>& args) {
    std::vector<const char*> argv = {NUI_BINARY};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int nowhere = open("/dev/null", O_RDWR);
        dup2(nowhere, STDIN_FILENO);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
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

// Waits until the file holds some whole lines, so that the game is well into its ticks.
bool WaitForLines(const std::string& path, size_t lines) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string text = ReadText(path);
        if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) return true;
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

}  // namespace
