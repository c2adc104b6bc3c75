// --verify: the games a run holds, played again headless, and the claims it makes of them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/world.h"
#include "host/verify.h"
#include "support/game_fixture.h"

namespace {

constexpr int kClaimFails = 1;
constexpr int kBadInput = 2;

// A recorded autopilot game: two won games and a third that the record cuts short.
const std::string& RecordedRun() {
    static const std::string path = [] {
        const std::string record = TempPath("verify-record.txt");
        const ProgramRun made = RunNuinui({"--headless", "--frames", "3000", "--autopilot=easy",
                                           "--seed", "9", "--record", record});
        EXPECT_EQ(made.status, 0) << made.err;
        return record;
    }();
    return path;
}

// The record with these lines after its version line.
std::string WithLines(const std::string& lines) {
    std::string text = ReadAll(RecordedRun());
    const size_t afterVersion = text.find('\n') + 1;
    text.insert(afterVersion, lines);
    const std::string path = TempPath("verify-claims.txt");
    WriteFile(path, text);
    return path;
}

TEST(Verify, PrintsEachGameOfARecordAndPlaysTheLastOneToItsEnd) {
    const ProgramRun run = RunNuinui({"--verify", RecordedRun()});
    EXPECT_EQ(run.status, 0) << run.err;
    // The record ends at tick 3000 in the third game; with no key held the angel falls.
    EXPECT_EQ(run.out,
              "game 1: easy won score 197 ticks 13-1381\n"
              "game 2: easy won score 166 ticks 1383-2756\n"
              "game 3: easy lost score 43 ticks 2758-3095\n");
    EXPECT_EQ(run.err, "");
}

TEST(Verify, ChecksEveryClaim) {
    const struct {
        const char* claims;
        int status;
        const char* message;  // on standard error; "" for none
    } cases[] = {
        {"# claim game 1: easy won score 197\n# claim game 3: easy lost score 43\n", 0, ""},
        {"# claim game 1: easy won score 198\n", kClaimFails,
         "claim game 1: easy won score 198 does not hold: the game was easy won score 197"},
        {"# claim game 2: hard won score 166\n", kClaimFails,
         "claim game 2: hard won score 166 does not hold: the game was easy won score 166"},
        {"# claim game 3: easy won score 43\n", kClaimFails,
         "claim game 3: easy won score 43 does not hold: the game was easy lost score 43"},
        {"# claim game 4: easy won score 10\n", kClaimFails,
         "claim game 4: easy won score 10 does not hold: the run holds 3 games"},
        {"# claim game 1: easy won\n", kBadInput, "is not a claim"},
        {"# claim game one: easy won score 197\n", kBadInput, "is not a claim"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.claims);
        const ProgramRun run = RunNuinui({"--verify", WithLines(c.claims)});
        EXPECT_EQ(run.status, c.status) << run.err;
        if (*c.message == '\0') {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        }
    }
}

TEST(Verify, RefusesWhatItCannotCheck) {
    const std::string otherVersion = TempPath("verify-other-version.txt");
    std::string text = ReadAll(RecordedRun());
    text.replace(0, text.find('\n'), "# nuinui 0.0.9");
    WriteFile(otherVersion, text);
    const std::string noSeed = TempPath("verify-no-seed.txt");
    WriteFile(noSeed, "# claim game 1: easy won score 1\n1 shift\n");
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--verify", otherVersion}, "was made by nuinui 0.0.9 and this is nuinui"},
        {{"--verify", noSeed}, "has no seed line"},
        {{"--verify", TempPath("verify-none.txt")}, "--verify: cannot read"},
        {{"--verify", RecordedRun(), "--seed", "3"}, "--verify: cannot be used with --seed"},
        {{"--verify", RecordedRun(), "--input", RecordedRun()}, "--verify: cannot be used with --input"},
        {{"--verify", RecordedRun(), "--frames", "10"}, "--verify: cannot be used with --frames"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const ProgramRun run = RunNuinui(c.args);
        EXPECT_EQ(run.status, kBadInput) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// The game log alone, on worlds made by hand: how a game's end is told.
TEST(GameLog, TellsHowEachGameEnded) {
    static World world{};
    GameLog log;
    const auto tick = [&](int64_t t, int16_t screen, int16_t shipGone, int16_t angelGone, int16_t nextScreen) {
        world.screen = screen;
        world.shipGone = shipGone;
        world.angelGone = angelGone;
        world.score = static_cast<int32_t>(t);
        NoteDrawnTick(&log, t, world);
        world.screen = nextScreen;
        NoteTickEnd(&log, world);
    };
    world.difficulty = Difficulty::Hard;
    tick(1, Screen::Title, 0, 0, Screen::Game);
    tick(2, Screen::Game, 0, 0, Screen::Game);
    tick(3, Screen::Game, 1, 0, Screen::Title);  // the battleship gone
    tick(4, Screen::Game, 0, 1, Screen::Title);  // the angel gone
    tick(5, Screen::Settings, 0, 0, Screen::Title);
    tick(6, Screen::Game, 0, 0, Screen::Title);  // neither: Ctrl
    tick(7, Screen::Game, 0, 0, Screen::Game);   // the run ends in a game
    EndGameLog(&log);
    const std::vector<std::string> expected = {
        "game 1: hard won score 3 ticks 2-3\n", "game 2: hard lost score 4 ticks 4-4\n",
        "game 3: hard quit score 6 ticks 6-6\n", "game 4: hard unfinished score 7 ticks 7-7\n"};
    ASSERT_EQ(log.games.size(), expected.size());
    for (size_t n = 0; n < expected.size(); ++n) EXPECT_EQ(PlayedGameLine(n + 1, log.games[n]), expected[n]);
}

}  // namespace
