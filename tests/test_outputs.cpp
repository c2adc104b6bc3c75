// The files a run writes, run as the real program: a killed run keeps its record, a failed
// write ends the run with status 3 naming the file, and no output may be the input or another
// output.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/game_fixture.h"

extern char** environ;

namespace {

constexpr int kExitBadInput = 2;
constexpr int kExitCannotWrite = 3;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a file that end in a line feed; a cut last line is left out.
std::vector<std::string> WholeLines(const std::string& path) {
    const std::string text = ReadText(path);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Starts the program with its standard output going to stdoutPath and its errors to a file
// of the test; returns its process id.
pid_t Start(const std::vector<std::string>& args, const std::string& stdoutPath) {
    std::vector<std::string> all = {NUI_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, stdoutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, TempPath("spawn.err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return failed ? -1 : pid;
}

// Waits for the program; its status as a shell gives it (128 + the signal when killed).
ProgramRun Finish(pid_t pid) {
    int raw = 0;
    waitpid(pid, &raw, 0);
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.err = ReadText(TempPath("spawn.err"));
    return run;
}

ProgramRun RunWithStdout(const std::vector<std::string>& args, const std::string& stdoutPath) {
    return Finish(Start(args, stdoutPath));
}

TEST(Outputs, AKilledRecordingReplaysToTheTickWhereItStopped) {
    const std::string record = TempPath("record.txt");
    const std::string trace = TempPath("trace.jsonl");
    constexpr size_t kTicksBeforeTheKill = 300;
    const pid_t pid = Start({"--headless", "--frames", "1000000", "--seed", "3", "--autopilot",
                             "--record", record, "--trace", trace},
                            "/dev/null");
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (WholeLines(trace).size() < kTicksBeforeTheKill &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    ASSERT_EQ(Finish(pid).status, 128 + SIGKILL) << "the run ended before it was killed";

    const std::vector<std::string> played = WholeLines(trace);
    ASSERT_GE(played.size(), kTicksBeforeTheKill);
    const std::vector<std::string> recorded = WholeLines(record);
    ASSERT_GT(recorded.size(), 3u);
    EXPECT_EQ(recorded[0], "# nuinui " NUI_VERSION);
    EXPECT_EQ(recorded[1], "seed 3");
    // A power cut may also leave half a line at the end: it is ignored with a warning.
    std::ofstream(record, std::ios::app) << "2000000 shi";

    const std::string replayTrace = TempPath("replayed.jsonl");
    const ProgramRun replay = RunNuinui({"--headless", "--frames", std::to_string(played.size()),
                                         "--input", record, "--trace", replayTrace});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_NE(replay.err.find(record + ":" + std::to_string(recorded.size() + 1) + ": "),
              std::string::npos)
        << replay.err;
    const std::vector<std::string> replayed = WholeLines(replayTrace);
    ASSERT_EQ(replayed.size(), played.size());
    for (size_t n = 0; n < played.size(); ++n) ASSERT_EQ(replayed[n], played[n]) << "tick " << n + 1;
}

TEST(Outputs, AFailedWriteEndsTheRunAfterItsTickWithStatusThree) {
    const std::string trace = TempPath("trace.jsonl");
    const std::string missingFolder = TempPath("no-such-folder") + "/shot.png";
    const std::vector<std::string> run = {"--headless", "--frames", "10", "--seed", "1"};
    const struct {
        std::vector<std::string> args;
        std::string stdoutPath;
        std::string named;     // how the message names the output
        int64_t tracedTicks;   // the ticks in the trace file, or -1 when there is none
    } cases[] = {
        {{"--trace", "/dev/full"}, "/dev/null", "--trace \"/dev/full\": cannot write", -1},
        {{"--trace", missingFolder}, "/dev/null", "--trace \"" + missingFolder + "\": cannot write", -1},
        {{"--trace", "-"}, "/dev/full", "standard output: cannot write", -1},
        {{"--record", "/dev/full", "--trace", trace}, "/dev/null", "--record \"/dev/full\"", 1},
        {{"--screenshot", "3:/dev/full", "--trace", trace}, "/dev/null",
         "--screenshot \"/dev/full\": cannot write: No space left on device", 3},
        {{"--screenshot", "4:" + missingFolder, "--trace", trace}, "/dev/null",
         "--screenshot \"" + missingFolder + "\": cannot write", 4},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(trace);
        std::vector<std::string> args = run;
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun r = RunWithStdout(args, c.stdoutPath);
        EXPECT_EQ(r.status, kExitCannotWrite) << c.named << "\n" << r.err;
        EXPECT_NE(r.err.find("nuinui: " + c.named), std::string::npos) << r.err;
        if (c.tracedTicks >= 0) {
            EXPECT_EQ(WholeLines(trace).size(), static_cast<size_t>(c.tracedTicks)) << c.named;
        }
    }
    for (const char* printOnly : {"--help", "--version"}) {
        const ProgramRun r = RunWithStdout({printOnly}, "/dev/full");
        EXPECT_EQ(r.status, kExitCannotWrite) << printOnly;
        EXPECT_NE(r.err.find("nuinui: standard output: cannot write"), std::string::npos) << r.err;
    }
}

// A small file system of its own, for filling up; skipped where it cannot be mounted.
struct SmallFileSystem {
    std::string dir = TempPath("small-fs");
    bool mounted = false;
    SmallFileSystem() {
        std::filesystem::create_directories(dir);
        mounted = mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallFileSystem() {
        if (mounted) umount(dir.c_str());
        std::filesystem::remove(dir);
    }
    void Fill() const {
        std::ofstream filler(dir + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
};

TEST(Outputs, AFullFileSystemKeepsTheWholeTicksWrittenAndEndsWithStatusThree) {
    const SmallFileSystem fs;
    if (!fs.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here";
    const std::string trace = fs.dir + "/trace.jsonl";
    const ProgramRun cut = RunNuinui({"--headless", "--frames", "3000", "--seed", "5",
                                      "--autopilot", "--trace", trace});
    EXPECT_EQ(cut.status, kExitCannotWrite);
    EXPECT_NE(cut.err.find("--trace \"" + trace + "\": cannot write: No space left on device"),
              std::string::npos)
        << cut.err;
    const std::vector<std::string> lines = WholeLines(trace);
    ASSERT_FALSE(lines.empty());
    for (size_t n = 0; n < lines.size(); ++n) {
        EXPECT_EQ(nlohmann::json::parse(lines[n])["tick"], n + 1);
    }

    fs.Fill();
    const std::string record = fs.dir + "/record.txt";
    const ProgramRun full = RunNuinui({"--headless", "--frames", "100", "--record", record});
    EXPECT_EQ(full.status, kExitCannotWrite);
    EXPECT_NE(full.err.find("--record \"" + record + "\": cannot write"), std::string::npos)
        << full.err;
}

TEST(Outputs, AnOutputThatIsTheInputOrAnotherOutputIsRefusedBeforeAnythingIsWritten) {
    const std::string dir = TempPath("files");
    std::filesystem::create_directories(dir + "/sub");
    const std::string input = dir + "/input.txt";
    const std::string script = "seed 4\n1 -\n3 shift\n";
    WriteFile(input, script);
    const std::string hardLink = dir + "/hard.txt";
    const std::string symbolicLink = dir + "/soft.txt";
    std::filesystem::remove(hardLink);
    std::filesystem::remove(symbolicLink);
    std::filesystem::create_hard_link(input, hardLink);
    std::filesystem::create_symlink(input, symbolicLink);
    const std::string fresh = dir + "/fresh.out";  // not made yet
    const std::string freshOtherwise = dir + "/sub/../fresh.out";
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--input", input, "--record", dir + "/./input.txt"}, "--record"},
        {{"--input", input, "--trace", hardLink}, "--trace"},
        {{"--input", input, "--record", symbolicLink}, "--record"},
        {{"--input", input, "--screenshot", "2:" + input}, "--screenshot"},
        {{"--trace", fresh, "--record", freshOtherwise}, "--record"},
        {{"--trace", fresh, "--screenshot", "2:" + freshOtherwise}, "--screenshot"},
        {{"--screenshot", "2:" + fresh, "--screenshot", "3:" + freshOtherwise}, "--screenshot"},
        {{"--trace", "-", "--record", "-"}, "--record - (standard output): the same file as --trace"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun r = RunNuinui(args);
        EXPECT_EQ(r.status, kExitBadInput) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find("nuinui: " + std::string(c.message)), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("the same file as"), std::string::npos) << r.err;
        EXPECT_EQ(ReadText(input), script);
        EXPECT_FALSE(std::filesystem::exists(fresh)) << c.message;
    }
    // Devices are not files that writing can destroy.
    EXPECT_EQ(RunNuinui({"--headless", "--frames", "5", "--input", input, "--trace", "/dev/null",
                         "--record", "/dev/null"})
                  .status,
              0);
}

}  // namespace
