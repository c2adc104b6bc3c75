// The kept runs: where they are kept and for which runs, their names, and the folder's bound
// (the newest runs and the best of each difficulty), shown on folders of small fake runs; and a
// session record left over, played in this program as a page plays it, made into the runs the
// program's own --verify finds in it.

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/kept_runs.h"
#include "host/command_line.h"
#include "host/input_script.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// A fake run: its name, and the claim line a run of that name holds.
void WriteFakeRun(const std::string& folder, const RunName& run) {
    const std::string name = RunFileName(run, 1);
    std::string claim = name.substr(20, name.size() - 20 - 4);
    WriteFile(folder + "/" + name, "# nuinui 0\n# claim game 1: " + claim + "\nseed 1\n1 -\n");
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The nth moment of a day of play, a minute apart.
std::string Moment(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "2027-01-%02dT%02d-%02d-00", 1 + n / 1440, n / 60 % 24, n % 60);
    return text;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(KeptRuns, NamesSayWhenTheDifficultyTheResultAndTheScore) {
    const RunName won{"2027-01-04T11-20-05", 1, GameResult::Won, 216};
    EXPECT_EQ(RunFileName(won, 1), "2027-01-04T11-20-05-normal-won-216.run");
    EXPECT_EQ(RunFileName(won, 2), "2027-01-04T11-20-05-normal-won-216-2.run");
    const struct {
        const char* name;
        bool reads;
        int16_t difficulty;
        GameResult result;
        int32_t score;
    } cases[] = {
        {"2027-01-04T11-20-05-normal-won-216.run", true, 1, GameResult::Won, 216},
        {"2027-01-04T11-20-05-hard-unfinished-0-3.run", true, 2, GameResult::Unfinished, 0},
        {"2027-01-04T11-20-05-easy-quit-12.run", true, 0, GameResult::Quit, 12},
        {"2027-01-04T11-20-05-normal-won.run", false, 0, GameResult::Won, 0},
        {"2027-01-04T11-20-05-extreme-won-3.run", false, 0, GameResult::Won, 0},
        {"2027-01-04T11-20-05-normal-won-216-1.run", false, 0, GameResult::Won, 0},
        {"2027-01-04T11-20-05-normal-won-216.txt", false, 0, GameResult::Won, 0},
        {"2027-01-04 11-20-05-normal-won-216.run", false, 0, GameResult::Won, 0},
        {"my-best-normal-won-216.run", false, 0, GameResult::Won, 0},
        {"session-123.record", false, 0, GameResult::Won, 0},
    };
    for (const auto& c : cases) {
        RunName run;
        ASSERT_EQ(ParseRunFileName(c.name, &run), c.reads) << c.name;
        if (!c.reads) continue;
        EXPECT_EQ(run.when, "2027-01-04T11-20-05") << c.name;
        EXPECT_EQ(run.difficulty, c.difficulty) << c.name;
        EXPECT_EQ(run.result, c.result) << c.name;
        EXPECT_EQ(run.score, c.score) << c.name;
    }
}

// The bound as games go on: each new run written, then the folder bounded, as the game does at
// the end of each game.
TEST(KeptRuns, TheBestRunOfEachDifficultySurvives150MoreGamesAndTheOldestOrdinaryOnesGo) {
    const std::string folder = TempPath("kept-runs-bound");
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The bests, among the first games: hard won 900 (a higher lost score does not beat it),
    // normal won 500, and easy's highest score, as no easy game is won.
    const std::vector<RunName> first = {
        {Moment(0), 2, GameResult::Won, 900}, {Moment(1), 2, GameResult::Lost, 5000},
        {Moment(2), 1, GameResult::Won, 500}, {Moment(3), 0, GameResult::Lost, 70},
        {Moment(4), 0, GameResult::Quit, 20},
    };
    for (const RunName& run : first) WriteFakeRun(folder, run);
    WriteFile(folder + "/notes.txt", "the player's own\n");
    for (int game = 0; game < 150; ++game) {
        const int16_t difficulty = static_cast<int16_t>(game % 3);
        WriteFakeRun(folder, {Moment(10 + game), difficulty, difficulty == 0 ? GameResult::Lost : GameResult::Won,
                              difficulty == 0 ? 60 : 100 + game});
        BoundKeptRuns(folder, kKeptRuns);
    }
    const std::vector<std::string> names = Names(folder);
    EXPECT_EQ(names.size(), kKeptRuns + 3 + 1) << "the newest, three bests and the player's file";
    EXPECT_TRUE(Has(names, RunFileName(first[0], 1))) << "hard's best";
    EXPECT_TRUE(Has(names, RunFileName(first[2], 1))) << "normal's best";
    EXPECT_TRUE(Has(names, RunFileName(first[3], 1))) << "easy's best, no easy game won";
    EXPECT_FALSE(Has(names, RunFileName(first[1], 1))) << "a lost game is never the best of won ones";
    EXPECT_FALSE(Has(names, RunFileName(first[4], 1)));
    EXPECT_TRUE(Has(names, "notes.txt")) << "what the game did not name is left alone";
    for (int game = 0; game < 150; ++game) {
        const int16_t difficulty = static_cast<int16_t>(game % 3);
        const RunName run{Moment(10 + game), difficulty, difficulty == 0 ? GameResult::Lost : GameResult::Won,
                          difficulty == 0 ? 60 : 100 + game};
        EXPECT_EQ(Has(names, RunFileName(run, 1)), game >= 50) << "only the newest 100: game " << game;
    }
}

TEST(KeptRuns, OfTwoEqualBestsTheFirstStaysBesideTheNewest) {
    const std::vector<std::string> names = {
        "2027-01-01T00-00-00-normal-won-300.run", "2027-01-01T00-01-00-normal-won-300.run",
        "2027-01-01T00-02-00-normal-lost-10.run", "2027-01-01T00-03-00-normal-won-200.run",
    };
    EXPECT_EQ(RunsBeyondTheBound(names, 1),
              (std::vector<std::string>{"2027-01-01T00-01-00-normal-won-300.run", "2027-01-01T00-02-00-normal-lost-10.run"}))
        << "the first of two equal bests stays, with the newest";
    EXPECT_TRUE(RunsBeyondTheBound(names, 4).empty());
}

// The note the options screen shows: nothing while the runs are kept, else why they are not.
TEST(KeptRuns, AFolderThatCannotBeWrittenLeavesANoteAndNoRecord) {
    const std::string writable = TempPath("kept-runs-note");
    fs::remove_all(writable);
    StartKeptRuns(writable + "/runs", 5);
    EXPECT_EQ(KeptRunsNote(), "");
    EXPECT_EQ(Names(writable + "/runs").size(), 1u) << "the session record";
    EndKeptRuns();
    EXPECT_TRUE(Names(writable + "/runs").empty()) << "taken away at the end, no game being played";

    const std::string readOnly = TempPath("kept-runs-read-only");
    fs::create_directories(readOnly);
    if (mount("tmpfs", readOnly.c_str(), "tmpfs", MS_RDONLY, "size=4k") != 0) GTEST_SKIP() << "cannot mount a small tmpfs here";
    StartKeptRuns(readOnly, 5);
    EXPECT_EQ(KeptRunsNote().rfind("cannot make \"" + readOnly + "/session-", 0), 0u) << KeptRunsNote();
    EXPECT_NE(KeptRunsNote().find("Read-only file system"), std::string::npos) << KeptRunsNote();
    EndKeptRuns();
    umount(readOnly.c_str());
    StartKeptRuns("", 5);
    EXPECT_EQ(KeptRunsNote(), "") << "a new start, nothing kept and nothing wrong";
}

// Keeps the environment's variables as they were.
struct SavedVariables {
    std::vector<std::pair<std::string, std::string>> saved;
    explicit SavedVariables(std::vector<std::string> names) {
        for (const std::string& name : names) {
            const char* value = std::getenv(name.c_str());
            saved.push_back({name, value ? value : std::string(1, '\0')});
        }
    }
    ~SavedVariables() {
        for (const auto& [name, value] : saved) {
            if (value == std::string(1, '\0')) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
    }
};

// The runs, and the face chosen at start-up, are kept only for a run a person plays.
TEST(KeptRuns, KeptOnlyForARunAPersonPlaysUnderTheStateFolder) {
    SavedVariables saved({"CI", "XDG_STATE_HOME", "HOME"});
    const struct {
        std::vector<const char*> args;
        const char* ci;
        const char* state;  // XDG_STATE_HOME, or null for unset
        const char* place;
    } cases[] = {
        {{}, nullptr, "/s", "/s/nuinui/runs"},
        {{"--record", "r.txt", "--seed", "3"}, nullptr, "/s", "/s/nuinui/runs"},
        {{}, nullptr, nullptr, "/h/.local/state/nuinui/runs"},
        {{}, nullptr, "relative/state", "/h/.local/state/nuinui/runs"},
        {{"--headless", "--frames", "3"}, nullptr, "/s", ""},
        {{"--input", "keys.txt"}, nullptr, "/s", ""},
        {{"--autopilot"}, nullptr, "/s", ""},
        {{"--verify", "a.run"}, nullptr, "/s", ""},
        {{}, "1", "/s", ""},
        {{}, "", "/s", "/s/nuinui/runs"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"nuinui"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CommandLine options;
        std::string error;
        ASSERT_TRUE(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, &error)) << error;
        c.ci ? setenv("CI", c.ci, 1) : unsetenv("CI");
        c.state ? setenv("XDG_STATE_HOME", c.state, 1) : unsetenv("XDG_STATE_HOME");
        setenv("HOME", "/h", 1);
        EXPECT_EQ(KeptRunsPlace(options), c.place) << (c.args.empty() ? "" : c.args[0]) << " CI=" << (c.ci ? c.ci : "-");
        // The face chosen is remembered beside the runs, for the same runs only.
        const std::string place = c.place;
        EXPECT_EQ(FaceChoicePlace(options), place.empty() ? "" : place.substr(0, place.size() - 5))
            << (c.args.empty() ? "" : c.args[0]) << " CI=" << (c.ci ? c.ci : "-");
    }
}

}  // namespace

namespace {

constexpr char kBegan[] = "2027-01-04T11-20-05";

// The key lines of a recorded game up to the tick, as a session record holds them.
std::string KeyLinesUpTo(const std::string& replay, int64_t lastTick) {
    std::string lines;
    for (size_t start = 0; start < replay.size();) {
        const size_t end = std::min(replay.find('\n', start), replay.size());
        const std::string line = replay.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] < '0' || line[0] > '9') continue;
        if (std::stoll(line.substr(0, line.find(' '))) > lastTick) break;
        lines += line + "\n";
    }
    return lines;
}

// The game lines --verify prints ("game 1: normal lost score 43 ticks 3-900").
std::vector<std::string> GameLines(const std::string& out) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < out.size();) {
        const size_t end = std::min(out.find('\n', start), out.size());
        if (out.compare(start, 5, "game ") == 0) lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The run's name a game line gives: "2027-01-04T11-20-05-normal-lost-43.run".
std::string RunNameOf(const std::string& gameLine) {
    const size_t from = gameLine.find(": ") + 2;
    std::string outcome = gameLine.substr(from, gameLine.find(" ticks ") - from);
    outcome.replace(outcome.find(" score "), 7, "-");
    std::replace(outcome.begin(), outcome.end(), ' ', '-');
    return std::string(kBegan) + "-" + outcome + ".run";
}

}  // namespace

// A session record left over (its page closed mid-game) is played in this program, as a page
// plays it: each game not kept as it ended becomes a run named as the program's own --verify
// finds the game in the record, and that --verify accepts the run with the same game line; the
// record is taken away. The desktop's recovery reads the same lines from the same --verify.
TEST_F(GameTest, ALeftOverSessionRecordPlayedInThisProgramGivesTheGamesVerifyFinds) {
    const std::string replay = ReadAll(std::string(NUI_TEST_DATA_DIR) + "/replays/won_normal.txt");
    struct Case {
        const char* what;
        int64_t lastTick;
        bool keptAsItEnded;
        size_t runs;
    };
    const Case cases[] = {
        {"cut short mid-game", 700, false, 1},
        {"cut short on the title before its game", 2, false, 0},
        {"its game kept as it ended", 1414, true, 0},
    };
    int folderNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = FreshFolder("page-runs-" + std::to_string(++folderNumber));
        const std::string record = folder + "/session-page.record";
        std::string text = RecorderLine(NUI_VERSION) + "seed 1\n";
        if (c.lastTick >= 3) text += std::string("# game 1 began ") + kBegan + "\n";
        text += KeyLinesUpTo(replay, c.lastTick);
        if (c.keptAsItEnded) text += "# kept game 1\n";
        WriteFile(record, text);
        const ProgramRun verified = RunNuinui({"--verify", record});
        ASSERT_EQ(verified.status, 0) << verified.err;
        const std::vector<std::string> games = GameLines(verified.out);

        std::string reason;
        ASSERT_TRUE(RecoverSessionRecord(record, RecordReplay::InThisProgram, &reason)) << reason;
        EXPECT_FALSE(fs::exists(record));
        const std::vector<std::string> names = Names(folder);
        ASSERT_EQ(names.size(), c.runs);
        for (size_t n = 0; n < c.runs; ++n) {
            ASSERT_LT(n, games.size());
            EXPECT_EQ(names[n], RunNameOf(games[n]));
            const ProgramRun run = RunNuinui({"--verify", folder + "/" + names[n]});
            EXPECT_EQ(run.status, 0) << run.err;
            const std::vector<std::string> runGames = GameLines(run.out);
            ASSERT_EQ(runGames.size(), n + 1) << run.out;
            EXPECT_EQ(runGames[n], games[n]);
        }
    }
}
