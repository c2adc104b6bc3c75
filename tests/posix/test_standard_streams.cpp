// Standard output as an output of the run, run as the real program through the shell: a reader
// that quits, a standard output handed over closed, and a screenshot asked of standard output
// by any of its names.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>


#include "support/game_fixture.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitCannotWrite = 3;

std::string FreshFolder(const std::string& name) {
    const std::string dir = TempPath(name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs the program in the folder with its standard output given to the shell text after it
// ("| head -n 1", ">&-", "> shot.png"); its errors and its own status (not the reader's) are
// kept. Killed by a signal, its status is 128 + the signal, as a shell gives it.
ProgramRun RunWithStandardOutput(const std::string& dir, const std::vector<std::string>& args,
                                 const std::string& output) {
    std::string program = ShellQuoted(NUI_BINARY);
    for (const std::string& a : args) program += " " + ShellQuoted(a);
    const std::string command = "cd " + ShellQuoted(dir) + " && { " + program +
                                " </dev/null 2>err.txt; echo $? >status.txt; } " + output;
    std::system(command.c_str());
    ProgramRun run;
    run.status = std::atoi(ReadAll(dir + "/status.txt").c_str());
    run.err = ReadAll(dir + "/err.txt");
    std::filesystem::remove(dir + "/status.txt");
    std::filesystem::remove(dir + "/err.txt");
    return run;
}

const std::vector<std::string> kEndlessGame = {"--headless", "--frames", "1000000", "--seed", "4",
                                               "--autopilot"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A reader that has had enough (head) makes the next write fail: the run ends with status 3
// and one line naming the output, not silently by SIGPIPE.
TEST(StandardStreams, AReaderThatQuitsEndsTheRunWithStatusThreeNamingTheOutput) {
    const std::string dir = FreshFolder("reader-quits");
    const std::string brokenPipe = std::strerror(EPIPE);
    const struct {
        std::vector<std::string> args;
        std::string named;
    } cases[] = {
        {{"--trace", "-"}, "standard output"},
        {{"--record", "/dev/stdout"}, "--record \"/dev/stdout\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        const ProgramRun r = RunWithStandardOutput(dir, With(kEndlessGame, c.args), "| head -n 1 >/dev/null");
        EXPECT_EQ(r.status, kExitCannotWrite);
        EXPECT_EQ(r.err, "nuinui: " + c.named + ": cannot write: " + brokenPipe + "\n");
    }
}

// An output asked of a standard output handed over closed is refused before the run, rather
// than written into nothing; a run that writes nothing there plays as ever.
TEST(StandardStreams, AnOutputAskedOfAClosedStandardOutputIsRefused) {
    const std::string dir = FreshFolder("closed");
    const std::vector<std::string> run = {"--headless", "--frames", "5", "--record", "rec.txt"};
    const std::string closed = "it is closed";
    const std::string named = "it is standard output, which is closed";
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {With(run, {"--trace", "-"}), "standard output: cannot write: " + closed},
        {With(run, {"--trace", "/dev/stdout"}), "--trace \"/dev/stdout\": cannot write: " + named},
        {With(run, {"--screenshot", "2:-"}), "standard output: cannot write: " + closed},
        {With(run, {"--screenshot", "2:/dev/fd/1"}), "--screenshot \"/dev/fd/1\": cannot write: " + named},
        {{"--help"}, "standard output: cannot write: " + closed},
        {{"--version"}, "standard output: cannot write: " + closed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const ProgramRun r = RunWithStandardOutput(dir, c.args, ">&-");
        EXPECT_EQ(r.status, kExitCannotWrite);
        EXPECT_EQ(r.err, "nuinui: " + c.message + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir + "/rec.txt"));
    }
    const ProgramRun plays = RunWithStandardOutput(dir, With(run, {"--trace", "/dev/null"}), ">&-");
    EXPECT_EQ(plays.status, kExitOk) << plays.err;
    EXPECT_TRUE(std::filesystem::exists(dir + "/rec.txt"));
}

// "-" and every name of standard output take the screenshot there, as a pipe or a file holds
// it, byte for byte the picture a file would hold; no file named "-" is made.
TEST(StandardStreams, AScreenshotAskedOfStandardOutputGoesThere) {
    const std::string dir = FreshFolder("screenshot");
    const std::vector<std::string> run = {"--headless", "--frames", "6", "--seed", "8"};
    ASSERT_EQ(RunNuinuiThere(dir, With(run, {"--screenshot", "5:file.png"})).status, kExitOk);
    const std::string picture = ReadAll(dir + "/file.png");
    ASSERT_FALSE(picture.empty());
    for (const char* name : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        for (const char* output : {"| cat >out.png", ">out.png"}) {
            SCOPED_TRACE(std::string(name) + " " + output);
            std::filesystem::remove(dir + "/out.png");
            const ProgramRun r =
                RunWithStandardOutput(dir, With(run, {"--screenshot", std::string("5:") + name}), output);
            EXPECT_EQ(r.status, kExitOk) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(ReadAll(dir + "/out.png") == picture);
            EXPECT_FALSE(std::filesystem::exists(dir + "/-"));
        }
    }
    const ProgramRun full = RunWithStandardOutput(dir, With(run, {"--screenshot", "5:-"}), ">/dev/full");
    EXPECT_EQ(full.status, kExitCannotWrite);
    EXPECT_EQ(full.err, "nuinui: standard output: cannot write: " + std::string(std::strerror(ENOSPC)) + "\n");
}

}  // namespace
