// Stop signals: SIGTERM, SIGINT and SIGHUP end a running game as its last frame would, with
// status 0, a trace of whole lines and a record that replays to that very trace; also while the
// game waits on a reader that takes nothing or a script nobody writes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/game_fixture.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts the program with its output going to the descriptor given, or nowhere; returns its
// process id. In a window it draws through SDL's dummy video and sound drivers, named as a
// player may name them, so that the window's paced loop runs without a display.
pid_t Start(const std::vector<std::string>& args, int output = -1, bool inAWindow = false) {
    std::vector<const char*> argv = {NUI_BINARY};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int nowhere = open("/dev/null", O_RDWR);
        dup2(nowhere, STDIN_FILENO);
        dup2(output >= 0 ? output : nowhere, STDOUT_FILENO);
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

// The status once the program has ended within the time, or -1 (then it is killed).
int StatusWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        int raw = 0;
        if (waitpid(pid, &raw, WNOHANG) == pid) {
            return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    Wait(pid);
    return -1;
}

// The bytes waiting in a pipe, once they have stopped growing: the writer waits for room.
int FilledPipe(int readEnd) {
    int waiting = -1;
    for (int unchanged = 0; unchanged < 30;) {
        int now = 0;
        ioctl(readEnd, FIONREAD, &now);
        unchanged = now == waiting && now > 0 ? unchanged + 1 : 0;
        waiting = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return waiting;
}

std::string Drain(int readEnd) {
    std::string text;
    char block[4096];
    for (ssize_t got; (got = read(readEnd, block, sizeof block)) > 0;) {
        text.append(block, static_cast<size_t>(got));
    }
    return text;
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

// The three stop signals are caught by the program: its handlers are in.
bool CatchesStopSignals(pid_t pid) {
    std::istringstream status(ReadText("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        const uint64_t caught = std::stoull(line.substr(7), nullptr, 16);
        const auto bit = [](int signal) { return uint64_t{1} << (signal - 1); };
        const uint64_t stops = bit(SIGINT) | bit(SIGTERM) | bit(SIGHUP);
        return (caught & stops) == stops;
    }
    return false;
}

// The process's state letter in /proc: 'S' while it sleeps in a wait.
char StateOf(pid_t pid) {
    const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
    const size_t name = stat.rfind(')');
    return name == std::string::npos || name + 2 >= stat.size() ? '?' : stat[name + 2];
}

// The NUL-ended text at an address of the process (a path it passed to the system).
std::string TextIn(pid_t pid, uint64_t address) {
    char text[4096] = {};
    iovec local{text, sizeof text - 1};
    iovec remote{reinterpret_cast<void*>(address), sizeof text - 1};
    if (process_vm_readv(pid, &local, 1, &remote, 1, 0) <= 0) return {};
    return text;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The system call the process is in, as /proc shows it while it sleeps: its number and first
// two arguments. A program waiting on a FIFO is either in the open of the FIFO (the input
// script, waiting for a writer) or in the pause between its looks for a reader (a poll on no
// descriptors). nullopt when this system does not show the call.
std::optional<bool> InAWaitOnTheFifo(pid_t pid, const std::string& fifo) {
    const std::string shown = ReadText("/proc/" + std::to_string(pid) + "/syscall");
    if (shown.empty()) return std::nullopt;
    if (shown.rfind("running", 0) == 0) return false;  // woken since it was seen asleep
    std::istringstream call(shown);
    long number = -1;
    std::string first;
    std::string second;
    if (!(call >> number >> first >> second)) return std::nullopt;
    const uint64_t a0 = std::stoull(first, nullptr, 16);
    const uint64_t a1 = std::stoull(second, nullptr, 16);
#ifdef SYS_open
    if (number == SYS_open) return SameFile(TextIn(pid, a0), fifo);
#endif
    if (number == SYS_openat) return SameFile(TextIn(pid, a1), fifo);
#ifdef SYS_poll
    if (number == SYS_poll) return a0 == 0 && a1 == 0;
#endif
    if (number == SYS_ppoll) return a0 == 0 && a1 == 0;
    return false;
}

// Waits until the program is asleep waiting on the FIFO with its stop handlers in: what a stop
// signal is to interrupt. Where /proc does not show the system call, asleep with the handlers
// in is taken for it. False when the program ended or never waited there.
bool WaitUntilItWaitsOnTheFifo(pid_t pid, const std::string& fifo) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        siginfo_t ended{};
        // Looked at, not reaped: the caller still ends and waits for it.
        waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT);
        if (ended.si_pid == pid) return false;
        if (StateOf(pid) == 'S' && CatchesStopSignals(pid)) {
            if (InAWaitOnTheFifo(pid, fifo).value_or(true)) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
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

// Less than the grace period after which a game that does not end is cut short (status 1).
constexpr auto kPromptly = std::chrono::milliseconds(2500);

TEST(StopSignals, ATraceToAPipeNobodyEmptiesEndsWithStatusZeroAndWholeLines) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const std::string record = TempPath("record.txt");
        const pid_t pid = Start({"--headless", "--frames", "2000000000", "--seed", "8", "--autopilot",
                                 "--trace", "-", "--record", record},
                                pipeEnds[1]);
        close(pipeEnds[1]);
        ASSERT_GT(FilledPipe(pipeEnds[0]), 16 * 1024) << "the game wrote too little to fill the pipe";
        kill(pid, signal);
        EXPECT_EQ(StatusWithin(pid, kPromptly), 0);
        const std::string text = Drain(pipeEnds[0]);
        close(pipeEnds[0]);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << "the trace ends in the middle of a line";
        const std::string traced = TempPath("traced.jsonl");
        WriteFile(traced, text);
        const std::vector<nlohmann::json> lines = ReadTrace(traced);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back()["tick"], lines.size());
        // The record replays to the trace as far as the trace went.
        const std::string replayed = TempPath("replayed.jsonl");
        const ProgramRun replay = RunNuinui({"--headless", "--frames", std::to_string(lines.size()),
                                             "--input", record, "--trace", replayed});
        ASSERT_EQ(replay.status, 0) << replay.err;
        EXPECT_EQ(ReadText(replayed), text);
    }
}

// A FIFO nobody opens: as an output the game waits for its reader, as the input script for its
// writer. A stop signal meanwhile ends the program with status 0 before its first tick, and
// every other file of the run is left as it was.
TEST(StopSignals, AWaitForAFifoEndsWithStatusZeroLeavingEveryFileAsItWas) {
    const std::string fifo = TempPath("fifo");
    const std::string kept = TempPath("kept.txt");
    mkfifo(fifo.c_str(), 0600);
    const struct {
        const char* name;
        std::vector<std::string> args;
    } kCases[] = {
        {"--trace on a FIFO", {"--frames", "5", "--trace", fifo, "--record", kept}},
        {"--record on a FIFO", {"--frames", "5", "--trace", kept, "--record", fifo}},
        {"--input on a FIFO", {"--frames", "5", "--input", fifo, "--trace", kept}},
    };
    for (const auto& c : kCases) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(c.name) + ", " + strsignal(signal));
            WriteFile(kept, "yesterday's file\n");
            std::vector<std::string> args = {"--headless"};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const pid_t pid = Start(args);
            ASSERT_GT(pid, 0);
            if (!WaitUntilItWaitsOnTheFifo(pid, fifo)) {
                ADD_FAILURE() << "it did not wait on the FIFO";
                kill(pid, SIGKILL);
                Wait(pid);
                continue;
            }
            kill(pid, signal);
            EXPECT_EQ(StatusWithin(pid, kPromptly), 0);
            EXPECT_EQ(ReadText(kept), "yesterday's file\n");
        }
    }
}

// In a window the loop sleeps to each tick's deadline. A stop signal must wake that sleep, not
// wait it out: at one tick a second, the signal comes just after a tick has begun, so a sleep
// that slept on would end the run about a second later.
TEST(StopSignals, EndTheWindowsSleepAtOnce) {
    const std::string trace = TempPath("stopped_window.jsonl");
    std::remove(trace.c_str());
    const pid_t pid = Start({"--fps", "1", "--seed", "5", "--autopilot", "--trace", trace},
                            /*output=*/-1, /*inAWindow=*/true);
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
