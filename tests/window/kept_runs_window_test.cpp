// Every game played in a real window is kept as a run that --verify accepts: a game played to
// its end, with the score the game showed; a game whose program was killed in the middle of it,
// recovered at the next start, or ended (SIGTERM, as when the window is closed); and a runs folder that cannot be written, which is warned of
// while the game plays on.

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/kept_runs.h"
#include "platform/output_file.h"
#include "support/game_fixture.h"
#include "window/window_driver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kTitle = 0, kGame = 1;

// The names of the folder's files that end so.
std::vector<std::string> FilesEndingIn(const std::string& folder, const std::string& end) {
    std::vector<std::string> names;
    if (!fs::is_directory(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

// The last traced tick of the game screen: its tick and its score.
std::pair<int64_t, int64_t> LastGameTick(const std::vector<nlohmann::json>& trace) {
    std::pair<int64_t, int64_t> last{0, -1};
    for (const nlohmann::json& line : trace) {
        if (line["screen"] == kGame) last = {line["tick"].get<int64_t>(), line["globals"]["score"].get<int64_t>()};
    }
    return last;
}

// Starts a game from the title and fires for a moment (well before the game can end), so that
// the game has a score.
void StartAGame(GameWindow& game) {
    ASSERT_TRUE(game.WaitForScreen(kTitle));
    // Each press is let go as soon as the game has seen it: a Shift still held when a short
    // game at 240 ticks a second ends would start the next one on the title.
    ASSERT_TRUE(game.HoldUntilTraced("shift", "shift"));
    ASSERT_TRUE(game.WaitForScreen(kGame));
    ASSERT_TRUE(game.HoldUntilTraced("shift", "shift"));
}

// The keys held in each tick up to the tick, as --verify plays a run's key lines: each line's
// keys until the next line, and none after the last.
std::vector<std::string> KeysOfRecord(const std::string& text, int64_t lastTick) {
    std::vector<std::string> keys(static_cast<size_t>(lastTick) + 1, "-");
    std::vector<std::pair<int64_t, std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] < '0' || line[0] > '9') continue;
        lines.push_back({std::stoll(line.substr(0, line.find(' '))), line.substr(line.find(' ') + 1)});
    }
    for (size_t n = 0; n < lines.size(); ++n) {
        const int64_t until = n + 1 < lines.size() ? lines[n + 1].first : lines[n].first + 1;
        for (int64_t t = lines[n].first; t < until && t <= lastTick; ++t) keys[static_cast<size_t>(t)] = lines[n].second;
    }
    return keys;
}

std::string Listed(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += name + "\n";
    return list;
}

std::string TraceKeys(const nlohmann::json& line) {
    std::string keys;
    for (const auto& key : line["keys"]) keys += (keys.empty() ? "" : ",") + key.get<std::string>();
    return keys.empty() ? "-" : keys;
}

TEST(WindowRuns, AGamePlayedToItsEndIsKeptAsARunThatVerifyAccepts) {
    const std::string dir = FreshFolder("runs-played");
    GameWindow game(dir);
    ASSERT_TRUE(game.Start({"--seed", "7", "--scale", "1", "--fps", "240"}, true)) << "no game window appeared";
    StartAGame(game);
    ASSERT_TRUE(game.WaitForScreen(kTitle)) << "with no key held the angel falls and the title comes back";
    EXPECT_EQ(game.Stop(), 0);

    const std::vector<std::string> runs = FilesEndingIn(game.RunsFolder(), ".run");
    ASSERT_EQ(runs.size(), 1u) << Listed(runs) << ReadAll(dir + "/err.txt");
    EXPECT_TRUE(FilesEndingIn(game.RunsFolder(), ".record").empty()) << "the session record is gone";
    const auto [lastTick, score] = LastGameTick(ReadTrace(game.TraceFile()));
    const std::string suffix = "-normal-lost-" + std::to_string(score) + ".run";
    EXPECT_EQ(runs[0].substr(runs[0].size() - suffix.size()), suffix) << runs[0];
    const std::string run = game.RunsFolder() + "/" + runs[0];
    EXPECT_NE(ReadAll(run).find("\n# claim game 1: normal lost score " + std::to_string(score) + "\nseed 7\n1 -\n"),
              std::string::npos)
        << ReadAll(run);
    const ProgramRun verified = RunNuinui({"--verify", run});
    EXPECT_EQ(verified.status, 0) << verified.err;
    EXPECT_NE(verified.out.find("game 1: normal lost score " + std::to_string(score) + " ticks "), std::string::npos)
        << verified.out;
    EXPECT_NE(verified.out.find("-" + std::to_string(lastTick) + "\n"), std::string::npos)
        << verified.out << " ends at the game's last traced tick " << lastTick;
}

// The trace's whole lines; a line the kill cut short is left out.
std::vector<nlohmann::json> WholeTraceLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(ReadAll(path));
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        if (!parsed.is_discarded()) lines.push_back(std::move(parsed));
    }
    return lines;
}

// A game cut short, by a kill (a crash) or by the program's end (the window closed, SIGTERM):
// kept as a run --verify accepts, holding the keys the game was played with to its last whole
// tick; after a kill, at the next start.
TEST(WindowRuns, AGameCutShortIsKeptWithItsKeysToTheLastWholeTick) {
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "ended");
        const std::string dir = FreshFolder(killed ? "runs-killed" : "runs-ended");
        GameWindow game(dir);
        ASSERT_TRUE(game.Start({"--seed", "8", "--scale", "1"}, true)) << "no game window appeared";
        StartAGame(game);
        Xdotool("keydown Right");
        std::this_thread::sleep_for(500ms);
        if (killed) {
            game.Kill();
        } else {
            EXPECT_EQ(game.Stop(), 0);
        }
        Xdotool("keyup Right");
        const std::vector<nlohmann::json> played = WholeTraceLines(game.TraceFile());
        if (killed) {
            ASSERT_EQ(FilesEndingIn(game.RunsFolder(), ".record").size(), 1u) << "the killed program's record is left";
            EXPECT_TRUE(FilesEndingIn(game.RunsFolder(), ".run").empty());
            ASSERT_TRUE(game.Start({"--scale", "1"}, true)) << "no game window appeared";
            ASSERT_TRUE(game.WaitForScreen(kTitle));
            EXPECT_EQ(game.Stop(), 0);
        }
        EXPECT_TRUE(FilesEndingIn(game.RunsFolder(), ".record").empty()) << "turned into a run and taken away";
        const std::vector<std::string> runs = FilesEndingIn(game.RunsFolder(), ".run");
        ASSERT_EQ(runs.size(), 1u) << Listed(runs) << ReadAll(dir + "/err.txt");
        const std::string run = game.RunsFolder() + "/" + runs[0];
        const ProgramRun verified = RunNuinui({"--verify", run});
        EXPECT_EQ(verified.status, 0) << verified.err << ReadAll(run);
        EXPECT_NE(verified.out.find("game 1: normal "), std::string::npos) << verified.out;
        EXPECT_NE(ReadAll(run).find("\n# claim game 1: normal "), std::string::npos) << ReadAll(run);

        // The very last traced tick may have been drawn but not yet written down.
        ASSERT_GT(played.size(), 2u);
        const int64_t lastWhole = played[played.size() - 2]["tick"].get<int64_t>();
        const std::vector<std::string> keys = KeysOfRecord(ReadAll(run), lastWhole);
        bool heldRight = false;
        for (const nlohmann::json& line : played) {
            const int64_t tick = line["tick"].get<int64_t>();
            if (tick > lastWhole) break;
            EXPECT_EQ(keys[static_cast<size_t>(tick)], TraceKeys(line)) << "tick " << tick;
            heldRight = heldRight || TraceKeys(line) == "right";
        }
        EXPECT_TRUE(heldRight) << "Right was held to the end";
    }
}

// Another running program's session record is its own: a start leaves it as it is and makes
// no run of it.
TEST(WindowRuns, TheSessionRecordOfAProgramStillRunningIsLeftAlone) {
    const std::string dir = FreshFolder("runs-live");
    GameWindow game(dir);
    fs::create_directories(game.RunsFolder());
    const std::string record = game.RunsFolder() + "/session-1.record";
    const std::string text = "# nuinui " NUI_VERSION "\nseed 5\n1 -\n# game 1 began 2027-01-04T11-20-05\n20 shift\n30 shift\n";
    WriteFile(record, text);
    OutputFile held;  // locked, as the program writing it holds it
    std::string reason;
    ASSERT_EQ(OpenOutputFile(record, &held, &reason), FileResult::Done) << reason;
    ASSERT_TRUE(game.Start({"--scale", "1"}, true)) << "no game window appeared";
    ASSERT_TRUE(game.WaitForScreen(kTitle));
    EXPECT_EQ(game.Stop(), 0);
    EXPECT_EQ(ReadAll(record), text);
    EXPECT_TRUE(FilesEndingIn(game.RunsFolder(), ".run").empty());
    EXPECT_EQ(ReadAll(dir + "/err.txt").find("warning"), std::string::npos) << "nothing wrong to say";
    CloseOutputFile(&held, &reason);

    ASSERT_TRUE(game.Start({"--scale", "1"}, true)) << "no game window appeared";
    ASSERT_TRUE(game.WaitForScreen(kTitle));
    EXPECT_EQ(game.Stop(), 0);
    EXPECT_FALSE(fs::exists(record)) << "once its program is gone, it is a left-over";
    const std::vector<std::string> runs = FilesEndingIn(game.RunsFolder(), ".run");
    ASSERT_EQ(runs.size(), 1u) << "its game, as --verify finds it";
    EXPECT_EQ(runs[0].rfind("2027-01-04T11-20-05-normal-", 0), 0u) << runs[0] << ": named by when it began";
}

// A session record another version left cannot be played here to find its games: it is kept
// whole as a run of its own (named by when its first game began and by that version, in what a
// file name can hold), which the folder's bound leaves alone, and the record is taken away, so
// that the next start says nothing of it.
TEST(WindowRuns, ASessionRecordOfAnotherVersionIsKeptWholeAndTakenAway) {
    const std::string dir = FreshFolder("runs-other-version");
    GameWindow game(dir);
    fs::create_directories(game.RunsFolder());
    const std::string text = "# nuinui 0.0.9/x:y\nseed 5\n1 -\n# game 1 began 2027-01-04T11-20-05\n20 shift\n30 shift\n";
    WriteFile(game.RunsFolder() + "/session-1.record", text);
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(game.Start({"--scale", "1"}, true)) << "no game window appeared";
        ASSERT_TRUE(game.WaitForScreen(kTitle));
        EXPECT_EQ(game.Stop(), 0);
        const std::string err = ReadAll(dir + "/err.txt");
        if (n == 0) {
            EXPECT_NE(err.find("was left by nuinui 0.0.9/x:y, whose games this version cannot tell; it is kept whole as "),
                      std::string::npos) << err;
        } else {
            EXPECT_EQ(err.find("warning"), std::string::npos) << "said once: " << err;
        }
    }
    EXPECT_TRUE(FilesEndingIn(game.RunsFolder(), ".record").empty());
    const std::vector<std::string> runs = FilesEndingIn(game.RunsFolder(), ".run");
    ASSERT_EQ(runs, std::vector<std::string>{"2027-01-04T11-20-05-nuinui-0.0.9_x_y.run"});
    EXPECT_EQ(ReadAll(game.RunsFolder() + "/" + runs[0]), text);
    BoundKeptRuns(game.RunsFolder(), 0);
    EXPECT_EQ(FilesEndingIn(game.RunsFolder(), ".run").size(), 1u) << "beyond the bound's reach";
}

// A small file system of the test's own at the runs folder: read-only, or full.
struct SmallFolder {
    std::string dir;
    bool mounted = false;
    SmallFolder(const std::string& at, bool readOnly) : dir(at) {
        fs::create_directories(dir);
        mounted = mount("tmpfs", dir.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, "size=4k") == 0;
        if (mounted && !readOnly) WriteFile(dir + "/filler", std::string(4096, 'x'));
    }
    ~SmallFolder() {
        if (mounted) umount(dir.c_str());
    }
};

TEST(WindowRuns, ARunsFolderThatCannotBeWrittenIsWarnedOfAndTheGameGoesOn) {
    const struct {
        bool readOnly;
        const char* reason;
    } cases[] = {{true, "Read-only file system"}, {false, "No space left on device"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::string dir = FreshFolder("runs-unwritable");
        GameWindow game(dir);
        SmallFolder folder(game.RunsFolder(), c.readOnly);
        if (!folder.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here";
        ASSERT_TRUE(game.Start({"--seed", "7", "--scale", "1", "--fps", "240"}, true)) << "no game window appeared";
        StartAGame(game);
        EXPECT_TRUE(game.WaitForScreen(kTitle)) << "the game went on to its end";
        EXPECT_TRUE(game.HoldUntilTraced("shift", "shift"));
        EXPECT_TRUE(game.WaitForScreen(kGame)) << "and the next one starts";
        EXPECT_EQ(game.Stop(), 0);
        const std::string err = ReadAll(dir + "/err.txt");
        EXPECT_NE(err.find("nuinui: warning: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_NE(err.find(", and the game goes on\n"), std::string::npos) << err;
        EXPECT_EQ(err.find("warning", err.find("warning") + 1), std::string::npos) << "said once: " << err;
        EXPECT_TRUE(FilesEndingIn(game.RunsFolder(), ".run").empty());
    }
}

}  // namespace
