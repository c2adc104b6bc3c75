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

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/settings_text.h"
#include "platform/text_canvas.h"
#include "platform/devices.h"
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
    const std::string linkedShot = TempPath("linked-shot.png");
    WriteFile(TempPath("shot-target"), "another picture");
    std::filesystem::remove(linkedShot);
    std::filesystem::create_symlink(TempPath("shot-target"), linkedShot);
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
        // A folder that is not there is found before the first tick, before the trace is made.
        {{"--screenshot", "4:" + missingFolder, "--trace", trace}, "/dev/null",
         "--screenshot \"" + missingFolder + "\": cannot write: No such file or directory", 0},
        // A screenshot is never written through a link: refused before the first tick too.
        {{"--screenshot", "4:" + linkedShot, "--trace", trace}, "/dev/null",
         "--screenshot \"" + linkedShot + "\": cannot write: it is a symbolic link", 0},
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
    EXPECT_EQ(ReadText(TempPath("shot-target")), "another picture");
    for (const char* printOnly : {"--help", "--version"}) {
        const ProgramRun r = RunWithStdout({printOnly}, "/dev/full");
        EXPECT_EQ(r.status, kExitCannotWrite) << printOnly;
        EXPECT_NE(r.err.find("nuinui: standard output: cannot write"), std::string::npos) << r.err;
    }
}

// A small file system of its own, for filling up (or one that cannot be written at all);
// skipped where it cannot be mounted.
struct SmallFileSystem {
    std::string dir;
    bool mounted = false;
    explicit SmallFileSystem(unsigned long flags = 0, const std::string& name = "small-fs")
        : dir(TempPath(name)) {
        std::filesystem::create_directories(dir);
        mounted = mount("tmpfs", dir.c_str(), "tmpfs", flags, "size=64k") == 0;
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

// A folder of its own for a test's files, made afresh.
std::string FreshFolder(const std::string& name) {
    const std::string dir = TempPath(name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The files of a folder, each with its size and a digest of what it holds.
std::map<std::string, std::string> FolderContents(const std::string& dir) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().lexically_relative(dir).string();
        if (!entry.is_regular_file()) {
            contents[name] = "(not a file)";
            continue;
        }
        const std::string text = ReadText(entry.path().string());
        contents[name] = std::to_string(text.size()) + " bytes, digest " +
                         std::to_string(std::hash<std::string>{}(text));
    }
    return contents;
}

// Runs the program with its standard output into a pipe that is read to its end.
ProgramRun RunIntoPipe(const std::vector<std::string>& args) {
    int ends[2];
    if (pipe(ends) != 0) return {};
    const pid_t pid = Start(args, "/dev/fd/" + std::to_string(ends[1]));
    close(ends[1]);
    std::string out;
    char block[4096];
    for (ssize_t got; (got = read(ends[0], block, sizeof block)) > 0;) out.append(block, static_cast<size_t>(got));
    close(ends[0]);
    ProgramRun run = Finish(pid);
    run.out = out;
    return run;
}

// Saves an environment variable and puts it back; nullptr unsets it meanwhile.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedVariable() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// Whatever stops a run before its first tick, yesterday's trace and record stay byte for byte,
// an output that did not exist is not made, and a broken settings file is neither kept aside
// nor mended: the settings are mended only by a run that starts.
TEST(Outputs, ARunThatCannotStartLeavesEveryFileAsItWas) {
    const std::string dir = FreshFolder("unstarted");
    std::filesystem::create_directories(dir + "/empty");
    std::filesystem::create_directories(dir + "/broken");
    for (const auto& entry : std::filesystem::directory_iterator(NUI_ASSET_DIR)) {
        std::filesystem::copy_file(entry.path(), dir + "/broken/" + entry.path().filename().string());
    }
    WriteFile(dir + "/broken/戦艦.bmp", "not a picture");
    WriteFile(dir + "/fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" +
                                       TempPath("font-cache") + "</cachedir></fontconfig>\n");
    WriteFile(dir + "/bad-script.txt", "1 jump\n");
    const std::string settingsHead = SettingsText(PlayerOptions{});
    const std::string brokenSettings = settingsHead.substr(0, settingsHead.find('\n') + 1) +
                                       "[sound]\nvolume = 5\nbad\n";
    const std::string noFonts = "FONTCONFIG_FILE=" + ShellQuoted(dir + "/fonts.conf");
    // Each case's own value of an option takes the place of the one here.
    const std::vector<std::pair<std::string, std::string>> outputs = {
        {"--trace", "t.jsonl"}, {"--record", "r.txt"}, {"--screenshot", "2:shot.png"}, {"--config", "c.ini"}};
    const struct {
        const char* name;
        std::vector<std::string> args;  // with --headless unless "no display"
        std::string before;             // shell variables
        int status;
    } kCases[] = {
        {"a data folder that is not there", {"--data", "/nonexistent"}, "", 2},
        {"an empty data folder", {"--data", "empty"}, "", 1},
        {"a broken picture", {"--data", "broken"}, "", 1},
        {"no font", {}, noFonts, 1},
        {"no display", {"NO-HEADLESS"}, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", 1},
        {"an unwritable --record", {"--record", "/nonexistent/r.txt"}, "", 3},
        {"an unwritable --trace", {"--trace", "/nonexistent/t.jsonl"}, "", 3},
        {"the settings file as the record", {"--record", "c.ini"}, "", 2},
        {"a bad input script", {"--input", "bad-script.txt"}, "", 2},
        {"an option given twice", {"--seed", "1", "--seed", "2"}, "", 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir + "/t.jsonl", "yesterday's trace\n");
        WriteFile(dir + "/r.txt", "seed 1\n1 -\n");
        WriteFile(dir + "/c.ini", brokenSettings);
        std::filesystem::remove(dir + "/new.jsonl");
        const auto before = FolderContents(dir);
        std::vector<std::string> args = {"--frames", "5"};
        const bool headless = c.args.empty() || c.args[0] != "NO-HEADLESS";
        if (headless) args.push_back("--headless");
        for (const auto& [option, value] : outputs) {
            if (std::find(c.args.begin(), c.args.end(), option) != c.args.end()) continue;
            args.push_back(option);
            args.push_back(value);
        }
        if (headless) args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun r = RunNuinuiThere(dir, args, c.before);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_FALSE(r.err.empty());
        EXPECT_EQ(FolderContents(dir), before);
    }
}

// One file by any of its names, also before it is made: the same folder and name however they
// are spelt, a dangling symbolic link and the file it would make, and standard output and a name
// for it.
TEST(Outputs, OneFileByAnyNameIsOneOutputEvenBeforeItIsMade) {
    const std::string dir = FreshFolder("names");
    std::filesystem::create_directories(dir + "/sub");
    std::filesystem::create_symlink("target.txt", dir + "/dangling");
    const struct {
        std::vector<std::string> args;
        const char* refused;  // the option the message names first
    } kCases[] = {
        {{"--trace", "t.jsonl", "--record", "./t.jsonl"}, "--record"},
        {{"--trace", "t.jsonl", "--record", dir + "/t.jsonl"}, "--record"},
        {{"--trace", "t.jsonl", "--record", "sub/../t.jsonl"}, "--record"},
        {{"--trace", "t.jsonl", "--screenshot", "2:t.jsonl"}, "--screenshot"},
        {{"--trace", "dangling", "--record", "target.txt"}, "--record"},
        {{"--record", "target.txt", "--screenshot", "3:dangling"}, "--screenshot"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.args[1] + " " + c.args[3]);
        std::vector<std::string> args = {"--headless", "--frames", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun r = RunNuinuiThere(dir, args);
        EXPECT_EQ(r.status, kExitBadInput) << r.err;
        EXPECT_NE(r.err.find("nuinui: " + std::string(c.refused)), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("the same file as"), std::string::npos) << r.err;
        for (const char* name : {"t.jsonl", "target.txt"}) {
            EXPECT_FALSE(std::filesystem::exists(dir + "/" + name)) << name;
        }
    }
    // Standard output is what it is, a file or a pipe, by any name.
    const std::string out = dir + "/out.jsonl";
    const std::vector<std::string> picture = {"--headless", "--frames", "5", "--trace", "-",
                                              "--screenshot", "2:/dev/stdout"};
    const ProgramRun toFile = RunWithStdout(picture, out);
    EXPECT_EQ(toFile.status, kExitBadInput) << toFile.err;
    EXPECT_NE(toFile.err.find("--screenshot \"/dev/stdout\": the same file as --trace - (standard output)"),
              std::string::npos)
        << toFile.err;
    EXPECT_EQ(ReadText(out), "");
    const ProgramRun toPipe = RunIntoPipe(picture);
    EXPECT_EQ(toPipe.status, kExitBadInput) << toPipe.err;
    EXPECT_EQ(toPipe.out, "");
    const ProgramRun recordToo = RunWithStdout({"--headless", "--frames", "5", "--trace", "-",
                                                "--record", out},
                                               out);
    EXPECT_EQ(recordToo.status, kExitBadInput) << recordToo.err;
    // The null device is no file an output can destroy.
    EXPECT_EQ(RunWithStdout({"--headless", "--frames", "5", "--trace", "-", "--record", "/dev/stdout"},
                            "/dev/null")
                  .status,
              0);
}

// The pictures, the sounds, the window's icon and the font are files the game reads: writing
// one would break every later start.
TEST(Outputs, NoOutputMayBeAFileTheGameReads) {
    const std::string dir = FreshFolder("reads");
    const std::string data = dir + "/data";
    std::filesystem::copy(NUI_ASSET_DIR, data);
    // The face in a folder of its own, so that a failure here cannot touch the system's.
    std::error_code ignored;
    std::filesystem::create_directories(dir + "/fonts");
    std::string face;
    {
        UseDevices(NullDevices());
        std::string error;
        ASSERT_TRUE(CanvasOpenFont(&error)) << error;
        face = CanvasFacePath();
        CanvasCloseFont();
    }
    const std::string copiedFace = dir + "/fonts/" + std::filesystem::path(face).filename().string();
    std::filesystem::copy_file(face, copiedFace);
    WriteFile(dir + "/fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + dir +
                                       "/fonts</dir><cachedir>" + TempPath("font-cache") +
                                       "</cachedir></fontconfig>\n");
    const struct {
        std::vector<std::string> args;
        const char* named;
    } kCases[] = {
        {{"--trace", "data/天使.bmp"}, "the data file"},
        {{"--record", "data/ヒット.wav"}, "the data file"},
        {{"--screenshot", "1:data/タイトル.bmp"}, "the data file"},
        {{"--trace", data + "/./icon.bmp"}, "the data file"},
        {{"--trace", copiedFace}, "the font"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.args[1]);
        const auto before = FolderContents(dir);
        std::vector<std::string> args = {"--headless", "--frames", "5", "--data", "data"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun r =
            RunNuinuiThere(dir, args, "FONTCONFIG_FILE=" + ShellQuoted(dir + "/fonts.conf"));
        EXPECT_EQ(r.status, kExitBadInput) << r.err;
        EXPECT_NE(r.err.find("the same file as " + std::string(c.named)), std::string::npos) << r.err;
        EXPECT_TRUE(FolderContents(dir) == before) << "a file the game reads was written";
    }
}

// With the current folder removed under it, a relative output would be made at the root of the
// file system, or nowhere: it is refused before the run.
TEST(Outputs, RelativeOutputsInARemovedFolderFailBeforeTheRun) {
    const std::string dir = FreshFolder("removed");
    const std::string name = "nuinui-removed-" + std::to_string(getpid()) + ".out";
    const std::string atRoot = "/" + name;
    for (const char* option : {"--trace", "--record", "--screenshot"}) {
        SCOPED_TRACE(option);
        std::filesystem::create_directories(dir + "/gone");
        const std::string value = std::string(option) == "--screenshot" ? "2:" + name : name;
        const ProgramRun r = RunNuinuiThere(
            dir + "/gone", {"--headless", "--frames", "5", option, value}, "rmdir ../gone &&");
        EXPECT_EQ(r.status, kExitCannotWrite) << r.err;
        EXPECT_NE(r.err.find("nuinui: " + std::string(option) + " \"" + name + "\": cannot write"),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(std::filesystem::exists(atRoot));
        std::filesystem::remove(atRoot);
    }
}

// A standard stream handed over closed is taken by the null device, so that no output takes its
// number: the messages never land inside the trace.
TEST(Outputs, ClosedStandardStreamsKeepMessagesOutOfTheOutputs) {
    const std::string dir = FreshFolder("closed");
    for (const char* closed : {"2>&-", "1>&- 2>&-", "0<&- 1>&- 2>&-"}) {
        SCOPED_TRACE(closed);
        std::filesystem::remove(dir + "/t.jsonl");
        const ProgramRun r = RunNuinuiThere(
            dir, {"--headless", "--frames", "5", "--seed", "2", "--trace", "t.jsonl", "--record",
                  "/dev/full"},
            "", closed);
        EXPECT_EQ(r.status, kExitCannotWrite);
        const std::vector<std::string> lines = WholeLines(dir + "/t.jsonl");
        ASSERT_EQ(lines.size(), 1u) << ReadText(dir + "/t.jsonl");
        EXPECT_EQ(nlohmann::json::parse(lines[0])["tick"], 1);
    }
}

// Two runs writing one file would garble it: the second refuses, and what it would have made
// is not made.
TEST(Outputs, ASecondRunRefusesAnOutputTheFirstIsWriting) {
    const std::string dir = FreshFolder("locked");
    const std::string record = dir + "/r.txt";
    const std::string trace = dir + "/first.jsonl";
    const pid_t first = Start({"--headless", "--frames", "2000000000", "--seed", "6", "--autopilot",
                               "--record", record, "--trace", trace},
                              "/dev/null");
    ASSERT_GT(first, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (WholeLines(trace).size() < 30 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (const std::vector<std::string>& second :
         {std::vector<std::string>{"--record", record, "--trace", dir + "/second.jsonl"},
          std::vector<std::string>{"--trace", record}}) {
        std::vector<std::string> args = {"--headless", "--frames", "50", "--seed", "7"};
        args.insert(args.end(), second.begin(), second.end());
        const ProgramRun r = RunNuinui(args);
        EXPECT_EQ(r.status, kExitCannotWrite) << r.err;
        EXPECT_NE(r.err.find("\"" + record + "\": cannot write: another run is writing it"),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir + "/second.jsonl"));
    }
    kill(first, SIGTERM);
    ASSERT_EQ(Finish(first).status, 0);
    const std::vector<std::string> played = WholeLines(trace);
    const std::string replayed = dir + "/replayed.jsonl";
    const ProgramRun replay = RunNuinui({"--headless", "--frames", std::to_string(played.size()),
                                         "--input", record, "--trace", replayed});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(ReadText(replayed), ReadText(trace)) << "the first run's record was spoilt";
}

// A screenshot on a full disk leaves the file that was there, and nothing beside it; a folder
// that cannot be written is found before the first tick.
TEST(Outputs, AScreenshotIsWrittenWholeOrNotAtAll) {
    const SmallFileSystem fs;
    if (!fs.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here";
    const std::string shot = fs.dir + "/shot.png";
    WriteFile(shot, "yesterday's picture");
    fs.Fill();
    const auto before = FolderContents(fs.dir);
    const std::string trace = TempPath("trace.jsonl");
    const ProgramRun full = RunNuinui({"--headless", "--frames", "10", "--seed", "3", "--trace",
                                       trace, "--screenshot", "4:" + shot});
    EXPECT_EQ(full.status, kExitCannotWrite);
    EXPECT_NE(full.err.find("--screenshot \"" + shot + "\": cannot write: No space left on device"),
              std::string::npos)
        << full.err;
    EXPECT_EQ(WholeLines(trace).size(), 4u);
    EXPECT_TRUE(FolderContents(fs.dir) == before) << "a cut picture or a stray file was left";

    const SmallFileSystem readOnly(MS_RDONLY, "read-only-fs");
    ASSERT_TRUE(readOnly.mounted);
    std::filesystem::remove(trace);
    const ProgramRun refused = RunNuinui({"--headless", "--frames", "10", "--trace", trace,
                                          "--screenshot", "9:" + readOnly.dir + "/shot.png"});
    EXPECT_EQ(refused.status, kExitCannotWrite);
    EXPECT_NE(refused.err.find("cannot write: Read-only file system"), std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(trace)) << "the run started";
}

}  // namespace
