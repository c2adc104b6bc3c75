// Whole games played by the real program from recorded keys (tests/replays/), checked from its
// trace: how each game ends, as the replay's header says (the "# expect" lines that
// tools/rerecord.sh writes), and the stage's timeline along the way.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_fixture.h"

namespace {

using Json = nlohmann::json;

// Columns of an entity in the trace.
enum Column {
    // Each entity in the trace is a plain array, so the order here must match the order in which
    // the program writes the fields; kLatch is position 13.
    kIndex = 0, kKind, kPhase, kX, kY, kVx, kVy, kTick, kHitX, kHitY, kRadius, kGroup, kHits, kLatch
};

// Kind numbers as the trace shows them.
constexpr int kAngel = 1;
constexpr int kBullet = 4;
constexpr int kLover = 5;
constexpr int kSmoke = 7;
constexpr int kCompanion = 8;
constexpr int kStageScript = 10;
constexpr int kWaves = 12;
constexpr int kBattleship = 13;
constexpr int kCaptain = 14;
constexpr int kCannonball = 15;
constexpr int kTurret = 17;
constexpr int kMessage = 19;
// A sprite slot, not a kind, although the number is the same as kMessage. Use it with HasSlot, and
// kMessage with First or OfKind.
constexpr int kMessageSlot = 19;

constexpr int kGameScreen = 1;
const char* const kScreenNames[] = {"title", "game", "settings"};
const char* const kDifficultyNames[] = {"easy", "normal", "hard"};

const std::string kReplayFolder = std::string(NUI_TEST_DATA_DIR) + "/replays/";

// One game of a replay, as its header records it: "game N: DIFFICULTY RESULT score S ticks
// A-B", and "captain L", the captain's life on its first tick, when it came.
struct GameRecord {
    std::string difficulty;
    std::string result;  // won, lost, quit or unfinished
    int score = 0;
    int first = 0;
    int last = 0;
    int captain = -1;  // -1: the captain never came
};

// What a replay's header says its run gives: the ticks to play, the screen on the last one,
// and every game.
struct ReplayHeader {
    int ticks = 0;
    std::string end;
    std::vector<GameRecord> games;
    std::string lines;  // the "# expect" lines as written
    std::string problem;
};

// The "# expect" lines that say these things, as tools/rerecord.sh writes them.
std::string ExpectLines(int ticks, const std::string& end, const std::vector<GameRecord>& games) {
    std::ostringstream out;
    out << "# expect ticks " << ticks << " end " << end << "\n";
    for (size_t g = 0; g < games.size(); ++g) {
        const GameRecord& game = games[g];
        out << "# expect game " << g + 1 << ": " << game.difficulty << " " << game.result
            << " score " << game.score << " ticks " << game.first << "-" << game.last;
        if (game.captain >= 0) out << " captain " << game.captain;
        out << "\n";
    }
    return out.str();
}

bool ReadGameLine(const std::string& line, size_t number, GameRecord* game) {
    std::istringstream words(line);
    std::string hash, expect, word, label, range, extra;
    size_t n = 0;
    char colon = 0;
    if (!(words >> hash >> expect >> word >> n >> colon >> game->difficulty >> game->result >> word >>
          game->score >> label >> range) ||
        n != number || colon != ':' || label != "ticks" ||
        std::sscanf(range.c_str(), "%d-%d", &game->first, &game->last) != 2) {
        return false;
    }
    if (words >> word) {
        if (word != "captain" || !(words >> game->captain)) return false;
    }
    return !(words >> extra);
}

// The header's expectations, read from the comments before the seed line.
ReplayHeader ReadHeader(const std::string& script) {
    ReplayHeader header;
    std::istringstream text(ReadAll(kReplayFolder + script));
    for (std::string line; std::getline(text, line) && line.rfind("#", 0) == 0;) {
        if (line.rfind("# expect ", 0) != 0) continue;
        header.lines += line + "\n";
        std::istringstream words(line.substr(9));
        std::string word;
        words >> word;
        if (word == "ticks") {
            words >> header.ticks >> word >> header.end;
            if (header.ticks <= 0 || word != "end") header.problem = "bad line: " + line;
        } else {
            GameRecord game;
            if (!ReadGameLine(line, header.games.size() + 1, &game)) header.problem = "bad line: " + line;
            header.games.push_back(game);
        }
    }
    if (header.ticks == 0 && header.problem.empty()) header.problem = "no \"# expect ticks\" line";
    return header;
}

// The replays of the folder, by file name, in order.
std::vector<std::string> ReplayScripts() {
    std::vector<std::string> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(kReplayFolder)) {
        if (entry.path().extension() == ".txt") scripts.push_back(entry.path().filename().string());
    }
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

// The replays whose one game is won.
std::vector<std::string> WonReplays() {
    std::vector<std::string> won;
    for (const std::string& script : ReplayScripts()) {
        const ReplayHeader header = ReadHeader(script);
        if (header.games.size() == 1 && header.games[0].result == "won") won.push_back(script);
    }
    return won;
}

std::string TestName(const std::string& script) { return script.substr(0, script.find('.')); }

int DifficultyNumber(const std::string& name) {
    const auto* at = std::find(std::begin(kDifficultyNames), std::end(kDifficultyNames), name);
    return at == std::end(kDifficultyNames) ? -1 : static_cast<int>(at - std::begin(kDifficultyNames));
}

// The trace of one replay, played for the ticks its header gives, line k holding tick k + 1.
class Replay {
public:
    explicit Replay(const std::string& script) : header(ReadHeader(script)) {
        const std::string trace = TempPath(script + ".jsonl");
        const ProgramRun run =
            RunNuinui({"--headless", "--data", NUI_ASSET_DIR, "--frames", std::to_string(header.ticks),
                       "--input", kReplayFolder + script, "--trace", trace});
        status = run.status;
        error = header.problem.empty() ? run.err : header.problem;
        if (!header.problem.empty()) status = -1;
        lines = ReadTrace(trace);
        std::remove(trace.c_str());
    }

    size_t Ticks() const { return lines.size(); }
    int LastTick() const { return static_cast<int>(lines.size()); }
    const Json& At(int tick) const { return lines.at(static_cast<size_t>(tick - 1)); }

    ReplayHeader header;
    int status = -1;
    std::string error;
    std::vector<Json> lines;
};

std::vector<Json> OfKind(const Json& line, int kind) {
    std::vector<Json> found;
    for (const Json& e : line["entities"]) {
        if (e[kKind] == kind) found.push_back(e);
    }
    return found;
}

// Returns a pointer into the given line, valid as long as the Replay that owns it, or null when no
// entity has the kind.
const Json* First(const Json& line, int kind) {
    for (const Json& e : line["entities"]) {
        if (e[kKind] == kind) return &e;
    }
    return nullptr;
}

// Reads the stage clock from the stage script's tick counter; -1 means that no stage script exists
// on that line.
int Clock(const Json& line) {
    const Json* script = First(line, kStageScript);
    return script ? (*script)[kTick].get<int>() : -1;
}

bool HasSlot(const Json& line, int slot) {
    for (const Json& s : line["sprites"]) {
        if (s[0] == slot) return true;
    }
    return false;
}

bool Played(const Json& line, const std::string& sound) {
    for (const Json& s : line["sounds"]) {
        if (s == sound) return true;
    }
    return false;
}

int Global(const Json& line, const char* name) { return line["globals"][name].get<int>(); }

// The hit sounds a tick started: a struck enemy's or a caught lover's.
int HitsHeard(const Json& line) {
    int hits = 0;
    for (const Json& s : line["sounds"]) hits += s == "ヒット.wav" ? 1 : 0;
    return hits;
}

// The first tick from `from` on whose line satisfies the test, or 0.
template <typename Test>
int FirstTick(const Replay& r, int from, Test test) {
    for (int t = from; t <= static_cast<int>(r.Ticks()); ++t) {
        if (test(r.At(t))) return t;
    }
    // No tick has the number 0, so it can stand for "not found". Callers assert that the result is
    // above 0 before they pass it to At.
    return 0;
}

// The null assertion leaves only this helper, not the test that called it, though the test is
// still marked as failed.
void ExpectBoardShowsTextAt(const Json& line, int x, int y) {
    const Json* board = First(line, kMessage);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ((*board)[kX], x);
    EXPECT_EQ((*board)[kY], y);
    EXPECT_TRUE(HasSlot(line, kMessageSlot));
}

// Every game of the trace: a stretch of ticks on the game screen, won when the battleship
// has sunk on its last tick, lost when the angel has fallen, unfinished when the trace ends in
// it, else quit (Ctrl).
std::vector<GameRecord> GamesIn(const Replay& r) {
    std::vector<GameRecord> games;
    bool inGame = false;
    for (int t = 1; t <= r.LastTick(); ++t) {
        const Json& line = r.At(t);
        const bool nowInGame = line["screen"] == kGameScreen;
        if (nowInGame && !inGame) {
            GameRecord game;
            game.difficulty = kDifficultyNames[Global(line, "difficulty")];
            game.first = t;
            games.push_back(game);
        }
        inGame = nowInGame;
        if (!inGame) continue;
        GameRecord& game = games.back();
        game.last = t;
        game.score = Global(line, "score");
        game.result = Global(line, "shipGone") == 1    ? "won"
                      : Global(line, "angelGone") == 1 ? "lost"
                      : t == r.LastTick()              ? "unfinished"
                                                       : "quit";
        if (game.captain < 0 && First(line, kCaptain) != nullptr) {
            game.captain = Global(line, "bossLife");
        }
    }
    return games;
}

// Every replay plays to the ticks, the last screen and the games its header records; a change
// to the game that changes them shows here (tools/rerecord.sh writes them again).
class ReplayHeaderTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayHeaderTest, PlaysAsItsHeaderSays) {
    const Replay r(GetParam());
    ASSERT_EQ(r.status, 0) << r.error;
    ASSERT_EQ(r.Ticks(), static_cast<size_t>(r.header.ticks));
    ASSERT_GT(r.header.ticks, 0);
    const int endScreen = r.At(r.LastTick())["screen"].get<int>();
    EXPECT_EQ(ExpectLines(r.LastTick(), kScreenNames[endScreen], GamesIn(r)), r.header.lines);
}

INSTANTIATE_TEST_SUITE_P(Replays, ReplayHeaderTest, ::testing::ValuesIn(ReplayScripts()),
                         [](const auto& tested) { return TestName(tested.param); });

TEST(ReplayTest, GameLostToABullet) {
    const Replay r("lost_to_bullet.txt");
    ASSERT_EQ(r.status, 0) << r.error;
    const int struck = FirstTick(r, 1, [](const Json& l) {
        const Json* a = First(l, kAngel);
        return a && (*a)[kLatch] == 1;
    });
    ASSERT_GT(struck, 1);

    // The bullet that moved onto the angel in that frame, and its smoke.
    const Json& angel = *First(r.At(struck), kAngel);
    const int cx = angel[kX].get<int>() + angel[kHitX].get<int>();
    const int cy = angel[kY].get<int>() + angel[kHitY].get<int>();
    bool bulletArrived = false;
    for (const Json& b : OfKind(r.At(struck - 1), kBullet)) {
        const int bx = b[kX].get<int>() + b[kVx].get<int>();
        const int by = b[kY].get<int>() + b[kVy].get<int>();
        if ((bx - cx) * (bx - cx) + (by - cy) * (by - cy) >= 12 * 12) continue;
        bulletArrived = true;
        bool smoke = false;
        for (const Json& s : OfKind(r.At(struck), kSmoke)) {
            smoke = smoke || (s[kX] == bx && s[kY] == by);
        }
        EXPECT_TRUE(smoke);
    }
    EXPECT_TRUE(bulletArrived);
    for (const Json& line : r.lines) EXPECT_TRUE(OfKind(line, kCannonball).empty());

    // The next frame handles the strike; 60 frames later the game is over.
    const Json& handled = r.At(struck + 1);
    EXPECT_EQ((*First(handled, kAngel))[kPhase], 1);
    EXPECT_TRUE(Played(handled, "天使.wav"));
    ExpectBoardShowsTextAt(handled, 60, 200);
    const int gone = FirstTick(r, 1, [](const Json& l) { return Global(l, "angelGone") == 1; });
    EXPECT_EQ(gone, struck + 61);
    EXPECT_EQ(r.At(gone)["screen"], 1);
    EXPECT_EQ(r.At(gone + 1)["screen"], 0);
    EXPECT_EQ(Global(r.At(gone + 1), "score"), 0);
}

TEST(ReplayTest, GameAbandonedWithCtrl) {
    const Replay r("abandoned_with_ctrl.txt");
    ASSERT_EQ(r.status, 0) << r.error;
    ASSERT_EQ(r.Ticks(), static_cast<size_t>(r.header.ticks))
        << "Ctrl held on from the game never ends the program";
    const Json& left = r.At(40);
    EXPECT_EQ(left["screen"], 1);
    EXPECT_EQ((*First(left, kAngel))[kPhase], 0) << "the angel was still flying";
    EXPECT_EQ(Clock(left), 38);
    for (int t = 41; t <= r.LastTick(); ++t) {
        EXPECT_EQ(r.At(t)["screen"], 0) << t;
        EXPECT_EQ(Global(r.At(t), "score"), 0) << t;
    }
}

// A won game, whichever replay's header records one: its difficulty and the captain's life
// come from there.
class WonGameTest : public ::testing::TestWithParam<std::string> {};

TEST_P(WonGameTest, CaptainDownedShipSunkBackToTitle) {
    const Replay r(GetParam());
    ASSERT_EQ(r.status, 0) << r.error;
    ASSERT_EQ(r.Ticks(), static_cast<size_t>(r.header.ticks));
    ASSERT_EQ(r.header.games.size(), 1u);
    const GameRecord& game = r.header.games[0];
    const int life = game.captain;
    ASSERT_GT(life, 0);

    const int arrival =
        FirstTick(r, 1, [](const Json& l) { return First(l, kCaptain) != nullptr; });
    ASSERT_GT(arrival, 0);
    EXPECT_EQ(Global(r.At(arrival), "difficulty"), DifficultyNumber(game.difficulty));
    EXPECT_EQ(Global(r.At(arrival), "bossLife"), life);

    // Every heart that strikes the captain costs it one point, and the downing heart is the
    // one after its last point.
    int hearts = 0;
    int downed = 0;
    for (int t = arrival + 1; t <= r.LastTick() && downed == 0; ++t) {
        const int before = Global(r.At(t - 1), "bossLife");
        const int now = Global(r.At(t), "bossLife");
        ASSERT_TRUE(now == before || now == before - 1) << t;
        if (now == before - 1) {
            ++hearts;
            EXPECT_TRUE(Played(r.At(t), "ヒット.wav")) << t;
        }
        if (First(r.At(t), kCaptain) == nullptr) downed = t;
    }
    ASSERT_GT(downed, 0);
    EXPECT_EQ(hearts, life + 1);
    const Json& fall = r.At(downed);
    EXPECT_EQ(Global(fall, "bossLife"), -1);
    // The downing scores its point (only it, in a scene of its own: tests/test_battleship.cpp);
    // here another heart may strike a minion or a lover be caught in the same tick, and every
    // point of the tick is heard.
    const int scored = Global(fall, "score") - Global(r.At(downed - 1), "score");
    EXPECT_GE(scored, 1);
    EXPECT_LE(scored, HitsHeard(fall));
    EXPECT_EQ((*First(fall, kAngel))[kRadius], 0);
    ExpectBoardShowsTextAt(fall, 60, 200);
    EXPECT_GE(OfKind(fall, kLover).size(), 4u);
    EXPECT_TRUE(HasSlot(fall, kCaptain)) << "the downed captain keeps its picture";

    // The next frame the ship turns to sinking; it passes the bottom in its 78th to 81st
    // sinking update, which ends the game.
    const Json* ship = First(r.At(downed + 1), kBattleship);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ((*ship)[kPhase], 1);
    const int gone = FirstTick(r, downed, [](const Json& l) { return Global(l, "shipGone") == 1; });
    ASSERT_GT(gone, 0);
    EXPECT_EQ(First(r.At(gone), kBattleship), nullptr);
    EXPECT_GE(gone - (downed + 1), 78);
    EXPECT_LE(gone - (downed + 1), 81);
    EXPECT_EQ(r.At(gone)["screen"], 1);
    for (int t = gone + 1; t <= r.LastTick(); ++t) EXPECT_EQ(r.At(t)["screen"], 0) << t;

    // The angel was never struck.
    for (int t = 1; t <= gone; ++t) {
        const Json* angel = First(r.At(t), kAngel);
        if (angel) {
            ASSERT_EQ((*angel)[kLatch], 0) << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, WonGameTest, ::testing::ValuesIn(WonReplays()),
                         [](const auto& tested) { return TestName(tested.param); });

TEST(ReplayTest, CompanionSummonedFightsAndFalls) {
    const Replay r("companion_falls.txt");
    ASSERT_EQ(r.status, 0) << r.error;
    const int comes =
        FirstTick(r, 1, [](const Json& l) { return First(l, kCompanion) != nullptr; });
    ASSERT_GT(comes, 0);
    const Json& greeting = r.At(comes);
    EXPECT_EQ(Global(greeting, "loveCount"), -100);
    EXPECT_TRUE(HasSlot(greeting, kMessageSlot));
    EXPECT_EQ((*First(greeting, kCompanion))[kX], -50) << "spawned at -60 and moved once";

    const int fights = FirstTick(r, comes, [](const Json& l) {
        const Json* c = First(l, kCompanion);
        return c && (*c)[kPhase] == 1;
    });
    ASSERT_GT(fights, 0);
    EXPECT_FALSE(HasSlot(r.At(fights), kMessageSlot)) << "the greeting goes when it arrives";

    const int falls = FirstTick(r, fights, [](const Json& l) {
        const Json* c = First(l, kCompanion);
        return c && (*c)[kPhase] == 2;
    });
    ASSERT_GT(falls, 0);
    EXPECT_EQ((*First(r.At(falls), kCompanion))[kHits], 11);
    EXPECT_TRUE(HasSlot(r.At(falls), kMessageSlot)) << "the farewell";

    const int gone =
        FirstTick(r, falls, [](const Json& l) { return First(l, kCompanion) == nullptr; });
    ASSERT_GT(gone, 0);
    EXPECT_GT((*First(r.At(gone - 1), kCompanion))[kY].get<int>() + 5, 480);
    EXPECT_FALSE(HasSlot(r.At(gone), kMessageSlot));
    for (int t = comes; t <= gone; ++t) {
        EXPECT_EQ((*First(r.At(t), kAngel))[kPhase], 0) << "the angel lives through it, " << t;
    }
}

// The stage's timeline, read from one whole game.
TEST(ReplayTest, StageTimeline) {
    const Replay r("won_normal.txt");
    ASSERT_EQ(r.status, 0) << r.error;
    const int start = FirstTick(r, 1, [](const Json& l) { return Clock(l) == 1; });
    ASSERT_GT(start, 0);

    std::set<int> waveClocks;
    bool sawStandstill = false;
    for (int t = start; t <= static_cast<int>(r.Ticks()); ++t) {
        const Json& line = r.At(t);
        const int c = Clock(line);
        if (c < 0) break;
        ASSERT_EQ(c, t - start + 1);
        SCOPED_TRACE(c);

        const int sx = c < 400 ? -15 : c < 600 ? -12 : c < 1200 ? -10 : 0;
        const int sy = c >= 400 && c < 800 ? -5 : 0;
        EXPECT_EQ(Global(line, "scrollX"), sx);
        EXPECT_EQ(Global(line, "scrollY"), sy);

        // Waves spawned this frame: at 640, moved once by the scroll, bobbed 5 down.
        for (const Json& w : OfKind(line, kWaves)) {
            if (w[kTick] != 1 || w[kX] != 630) continue;
            waveClocks.insert(c);
            EXPECT_EQ(w[kY], c < 800 ? 440 + 5 * (800 - c) : 445);
        }

        const bool opening = c <= 80;
        const Json* board = First(line, kMessage);
        if (c <= 81) {
            ASSERT_NE(board, nullptr);
            EXPECT_EQ(HasSlot(line, kMessageSlot), opening);
            EXPECT_EQ((*board)[kX], opening ? 60 : 10);
            EXPECT_EQ((*board)[kY], opening ? 200 : 400);
        }

        const Json* ship = First(line, kBattleship);
        const Json* captain = First(line, kCaptain);
        const Json* turret = First(line, kTurret);
        if (c < 1173) {
            EXPECT_EQ(ship, nullptr);
        } else if (c == 1173) {
            ASSERT_NE(ship, nullptr);
            EXPECT_EQ((*ship)[kX], 630);
        } else if (c >= 1200 && captain != nullptr) {
            sawStandstill = true;
            ASSERT_NE(ship, nullptr);
            ASSERT_NE(turret, nullptr);
            EXPECT_EQ((*ship)[kX], 370);
            EXPECT_EQ((*captain)[kX], 394);
            EXPECT_EQ((*turret)[kX], 418);
        }
    }
    std::set<int> expected;
    for (int c = 603; c <= 1197; c += 9) expected.insert(c);
    EXPECT_EQ(waveClocks, expected);
    EXPECT_TRUE(sawStandstill);
}

}  // namespace
