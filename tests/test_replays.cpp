// Whole games played by the real program from recorded keys (tests/replays/), checked from its
// trace: how each game ends, and the stage's timeline along the way.

#include <cstdio>
#include <set>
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

// The trace of one replay, line k holding tick k + 1.
class Replay {
public:
    // Runs the program without a window for the given number of frames, then loads the whole trace
    // into memory. The file can be deleted straight away because the tests read only the loaded
    // lines. Tests check status before they look at any tick.
    Replay(const std::string& script, int frames) {
        const std::string trace = TempPath(script + ".jsonl");
        const ProgramRun run =
            RunNuinui({"--headless", "--data", NUI_ASSET_DIR, "--frames", std::to_string(frames),
                       "--input", std::string(NUI_TEST_DATA_DIR) + "/replays/" + script,
                       "--trace", trace});
        status = run.status;
        error = run.err;
        lines = ReadTrace(trace);
        std::remove(trace.c_str());
    }

    size_t Ticks() const { return lines.size(); }
    // Ticks count from 1, so tick 1 is lines[0]. A tick of 0 or one past the end throws instead of
    // reading outside the vector.
    const Json& At(int tick) const { return lines.at(static_cast<size_t>(tick - 1)); }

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

TEST(ReplayTest, GameLostToABullet) {
    const Replay r("lost_to_bullet.txt", 130);
    ASSERT_EQ(r.status, 0) << r.error;
    ASSERT_EQ(r.Ticks(), 130u);
    const int struck = FirstTick(r, 1, [](const Json& l) {
        const Json* a = First(l, kAngel);
        return a && (*a)[kLatch] == 1;
    });
    // Must be above 1 because the tick before the strike is read below.
    ASSERT_GT(struck, 1);

    // The bullet that moved onto the angel in that frame, and its smoke.
    const Json& angel = *First(r.At(struck), kAngel);
    // The angel's hit point is its position plus its hit offset; the distance to the bullet is
    // measured from there.
    const int cx = angel[kX].get<int>() + angel[kHitX].get<int>();
    const int cy = angel[kY].get<int>() + angel[kHitY].get<int>();
    bool bulletArrived = false;
    for (const Json& b : OfKind(r.At(struck - 1), kBullet)) {
        // Takes each bullet from the tick before and adds its velocity, which gives the place it
        // reached in the frame of the strike.
        const int bx = b[kX].get<int>() + b[kVx].get<int>();
        const int by = b[kY].get<int>() + b[kVy].get<int>();
        // Compares squares to avoid a root. A bullet 8 off on both axes gives 128, below 144, and
        // counts as a hit; one exactly 12 away gives 144 and is passed over.
        if ((bx - cx) * (bx - cx) + (by - cy) * (by - cy) >= 12 * 12) continue;
        bulletArrived = true;
        bool smoke = false;
        for (const Json& s : OfKind(r.At(struck), kSmoke)) {
            smoke = smoke || (s[kX] == bx && s[kY] == by);
        }
        EXPECT_TRUE(smoke);
    }
    EXPECT_TRUE(bulletArrived);
    // With no cannonball anywhere in the game, only a bullet can have been what struck.
    for (const Json& line : r.lines) EXPECT_TRUE(OfKind(line, kCannonball).empty());

    // The next frame handles the strike; 60 frames later the game is over.
    const Json& handled = r.At(struck + 1);
    EXPECT_EQ((*First(handled, kAngel))[kPhase], 1);
    EXPECT_TRUE(Played(handled, "天使.wav"));
    ExpectBoardShowsTextAt(handled, 60, 200);
    const int gone = FirstTick(r, 1, [](const Json& l) { return Global(l, "angelGone") == 1; });
    // One frame passes before the strike is handled and 60 more before the angel is gone, hence
    // 61.
    EXPECT_EQ(gone, struck + 61);
    // The tick that sets angelGone still shows the game screen; the screen changes, with the score
    // at 0, on the next one.
    EXPECT_EQ(r.At(gone)["screen"], 1);
    EXPECT_EQ(r.At(gone + 1)["screen"], 0);
    EXPECT_EQ(Global(r.At(gone + 1), "score"), 0);
}

TEST(ReplayTest, GameAbandonedWithCtrl) {
    const Replay r("abandoned_with_ctrl.txt", 130);
    ASSERT_EQ(r.status, 0) << r.error;
    ASSERT_EQ(r.Ticks(), 130u) << "Ctrl held on from the game never ends the program";
    const Json& left = r.At(40);
    EXPECT_EQ(left["screen"], 1);
    EXPECT_EQ((*First(left, kAngel))[kPhase], 0) << "the angel was still flying";
    // The clock gains one each tick, so 38 at tick 40 puts the stage's first tick at 3.
    EXPECT_EQ(Clock(left), 38);
    for (int t = 41; t <= 130; ++t) {
        EXPECT_EQ(r.At(t)["screen"], 0) << t;
        EXPECT_EQ(Global(r.At(t), "score"), 0) << t;
    }
}

// One recorded win: the script, how many frames to play, and the difficulty and captain's life
// expected when the captain appears.
struct WonGame {
    const char* script;
    int frames;
    int difficulty;
    int life;
};

void PrintTo(const WonGame& game, std::ostream* out) {
    *out << game.script << ", " << game.frames << " ticks, difficulty " << game.difficulty
         << ", life " << game.life;
}

class WonGameTest : public ::testing::TestWithParam<WonGame> {};

TEST_P(WonGameTest, CaptainDownedShipSunkBackToTitle) {
    const WonGame& game = GetParam();
    const Replay r(game.script, game.frames);
    ASSERT_EQ(r.status, 0) << r.error;
    ASSERT_EQ(r.Ticks(), static_cast<size_t>(game.frames));

    const int arrival =
        FirstTick(r, 1, [](const Json& l) { return First(l, kCaptain) != nullptr; });
    ASSERT_GT(arrival, 0);
    EXPECT_EQ(Global(r.At(arrival), "difficulty"), game.difficulty);
    EXPECT_EQ(Global(r.At(arrival), "bossLife"), game.life);

    // Every heart that strikes the captain costs it one point, and the downing heart is the
    // one after its last point.
    int hearts = 0;
    int downed = 0;
    // Starts one tick after the arrival because each step compares with the tick before, and ends
    // at the first tick without a captain. A fall of more than one point in a tick fails, so each
    // drop stands for one heart.
    for (int t = arrival + 1; t <= game.frames && downed == 0; ++t) {
        const int before = Global(r.At(t - 1), "bossLife");
        const int now = Global(r.At(t), "bossLife");
        ASSERT_TRUE(now == before || now == before - 1) << t;
        if (now == before - 1) {
            ++hearts;
            EXPECT_TRUE(Played(r.At(t), "ヒット.wav")) << t;
        }
        // Comes after the counting, so the heart that downs the captain is included in hearts.
        if (First(r.At(t), kCaptain) == nullptr) downed = t;
    }
    ASSERT_GT(downed, 0);
    // The life runs from its starting value down to -1, not 0. From 100 that is 100 hearts to
    // reach 0 and one more to reach -1, so 101.
    EXPECT_EQ(hearts, game.life + 1);
    const Json& fall = r.At(downed);
    EXPECT_EQ(Global(fall, "bossLife"), -1);
    EXPECT_EQ(Global(fall, "score"), Global(r.At(downed - 1), "score") + 1);
    EXPECT_EQ((*First(fall, kAngel))[kRadius], 0);
    ExpectBoardShowsTextAt(fall, 60, 200);
    // A lower bound, since other lovers may already be on the screen.
    EXPECT_GE(OfKind(fall, kLover).size(), 4u);
    // The captain's kind number also serves as its sprite slot number. The entity has gone by this
    // tick, but its slot is still loaded.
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
    // As with a lost game, the screen changes one tick after the flag is set, and must then stay
    // on the title to the end of the replay.
    EXPECT_EQ(r.At(gone)["screen"], 1);
    for (int t = gone + 1; t <= game.frames; ++t) EXPECT_EQ(r.At(t)["screen"], 0) << t;

    // The angel was never struck.
    for (int t = 1; t <= gone; ++t) {
        const Json* angel = First(r.At(t), kAngel);
        // A line may hold no angel, so the latch is read only where there is one.
        if (angel) {
            ASSERT_EQ((*angel)[kLatch], 0) << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, WonGameTest,
                         ::testing::Values(WonGame{"won_easy.txt", 1395, 0, 100},
                                           WonGame{"won_normal.txt", 1414, 1, 150},
                                           WonGame{"won_hard.txt", 1489, 2, 200}),
                         [](const auto& tested) {
                             // Test names may hold only letters, digits and underscores, so the
                             // name is cut at the dot: "won_easy.txt" becomes "won_easy".
                             const std::string script = tested.param.script;
                             return script.substr(0, script.find('.'));
                         });

TEST(ReplayTest, CompanionSummonedFightsAndFalls) {
    const Replay r("companion_falls.txt", 820);
    ASSERT_EQ(r.status, 0) << r.error;
    const int comes =
        FirstTick(r, 1, [](const Json& l) { return First(l, kCompanion) != nullptr; });
    ASSERT_GT(comes, 0);
    const Json& greeting = r.At(comes);
    EXPECT_EQ(Global(greeting, "loveCount"), -100);
    EXPECT_TRUE(HasSlot(greeting, kMessageSlot));
    EXPECT_EQ((*First(greeting, kCompanion))[kX], -50) << "spawned at -60 and moved once";

    // Each search starts from the tick the previous one found, so arriving, fighting, falling and
    // leaving must happen in that order.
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
    // The last line that shows the companion must be one step of 5 from passing the bottom: y =
    // 476 leads to 481 and counts as leaving, while 475 leads only to 480.
    EXPECT_GT((*First(r.At(gone - 1), kCompanion))[kY].get<int>() + 5, 480);
    EXPECT_FALSE(HasSlot(r.At(gone), kMessageSlot));
    for (int t = comes; t <= gone; ++t) {
        EXPECT_EQ((*First(r.At(t), kAngel))[kPhase], 0) << "the angel lives through it, " << t;
    }
}

// The stage's timeline, read from one whole game.
TEST(ReplayTest, StageTimeline) {
    const Replay r("won_normal.txt", 1414);
    ASSERT_EQ(r.status, 0) << r.error;
    const int start = FirstTick(r, 1, [](const Json& l) { return Clock(l) == 1; });
    ASSERT_GT(start, 0);

    std::set<int> waveClocks;
    bool sawStandstill = false;
    for (int t = start; t <= static_cast<int>(r.Ticks()); ++t) {
        const Json& line = r.At(t);
        const int c = Clock(line);
        // The stage script has gone, so the game is over and the remaining ticks belong to the
        // title screen.
        if (c < 0) break;
        // The clock must neither skip nor repeat a tick; the checks below depend on it to name the
        // moment.
        ASSERT_EQ(c, t - start + 1);
        SCOPED_TRACE(c);

        // The speed changes exactly on the named clock: 399 still scrolls by -15, 400 by -12, 600
        // by -10, and from 1200 the stage stands still sideways.
        const int sx = c < 400 ? -15 : c < 600 ? -12 : c < 1200 ? -10 : 0;
        const int sy = c >= 400 && c < 800 ? -5 : 0;
        EXPECT_EQ(Global(line, "scrollX"), sx);
        EXPECT_EQ(Global(line, "scrollY"), sy);

        // Waves spawned this frame: at 640, moved once by the scroll, bobbed 5 down.
        for (const Json& w : OfKind(line, kWaves)) {
            // Picks out only waves in their first update that entered at the right edge: 640 less
            // the scroll of 10 is 630.
            if (w[kTick] != 1 || w[kX] != 630) continue;
            waveClocks.insert(c);
            // Waves that enter while the view still scrolls upwards start lower by the distance
            // left to scroll. At clock 603 that gives 440 + 5 * 197 = 1425; the 196 scrolling
            // ticks up to 799 take off 980, which leaves 445, the height of the later waves.
            EXPECT_EQ(w[kY], c < 800 ? 440 + 5 * (800 - c) : 445);
        }

        const bool opening = c <= 80;
        const Json* board = First(line, kMessage);
        // Runs one tick past the opening to catch the change at 81, when the text is hidden and
        // the board has moved to its later place.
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
            // The ship is at 630 on clock 1173 and moves 10 left on each of the 26 ticks from 1174
            // to 1199, which makes 370. The captain stands 24 and the turret 48 to the right of
            // it.
            EXPECT_EQ((*ship)[kX], 370);
            EXPECT_EQ((*captain)[kX], 394);
            EXPECT_EQ((*turret)[kX], 418);
        }
    }
    // The multiples of 9 from 603 to 1197, 67 in all. Comparing whole sets catches a wave that is
    // missing as well as one too many.
    std::set<int> expected;
    for (int c = 603; c <= 1197; c += 9) expected.insert(c);
    EXPECT_EQ(waveClocks, expected);
    // Shows that the standstill checks really ran; a game that ended early would otherwise skip
    // them and pass.
    EXPECT_TRUE(sawStandstill);
}

}  // namespace
