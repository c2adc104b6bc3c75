// The stage script: the opening, the clock, the scroll step and what each phase sends in.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/numeric.h"
#include "core/random.h"
#include "core/world.h"
#include "platform/controls.h"
#include "presentation/message.h"
#include "presentation/sprites.h"
#include "stage/stage_script.h"
#include "support/game_fixture.h"

namespace {

// One number of the stream, and whether the test it feeds should pass.
struct Draw {
    int32_t n;     // the test is floor(r x n) = 0
    bool passes;
};

// Seeds the stream so that its first numbers pass or fail the listed chances in order; returns
// the numbers that follow them (`extra` of them), with the stream put back to its start.
std::vector<double> SeedFor(World& world, const std::vector<Draw>& chances, int extra) {
    // Seeds are tried one by one until a stream fits, so long lists of rare chances cost more
    // tries. Two misses at 20 and 10 and a hit at 120 fit about one seed in 140.
    for (uint64_t seed = 1; seed < 5000000; ++seed) {
        SeedRandom(world.random, seed);
        bool ok = true;
        for (const Draw& d : chances) {
            // Each chance takes exactly one number, in list order, as the script does. An extra or
            // missing draw here would shift every later number against the script's.
            const bool passes = Floor(Random(world.random) * d.n) == 0;
            if (passes != d.passes) {
                ok = false;
                break;
            }
        }
        if (!ok) continue;
        std::vector<double> next;
        // The stream now stands just past the listed chances, so these are the numbers the script
        // will use next, such as a height and a variant.
        for (int k = 0; k < extra; ++k) next.push_back(Random(world.random));
        // Without this second seeding the script would go on from where the search stopped and
        // meet none of the numbers chosen for it.
        SeedRandom(world.random, seed);
        return next;
    }
    ADD_FAILURE() << "no seed found";
    // The failure is already recorded but does not stop the caller, so the vector keeps its
    // promised length and indexing it stays in range.
    return std::vector<double>(extra, 0.0);
}

// Works on the script alone: a test makes a bare stage at a chosen clock value, runs one update
// and reads the pool. Tests that need the title or whole frames call StartUp and Tick instead.
class StageScriptTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        NewStage();
    }

    // A fresh pool holding only the script, its clock set to `before` (the update adds one).
    int16_t NewStage(int16_t before = 0) {
        ReleaseAllSprites(game);
        ResetEntities(world);
        world.screen = Screen::Game;
        script_ = SpawnStageScript(game);
        EXPECT_NE(script_, kNone);
        // The update counts before it acts, so 809 here makes the script act for clock 810, and 0
        // gives the opening at clock 1.
        world.entities[script_].tick = before;
        return script_;
    }

    // Runs the script's own update for clock value c, without walking anything else.
    void RunClock(int16_t c) {
        // The pool is emptied on each call, so nothing a test spawned beforehand survives. A test
        // that needs an angel present has to call NewStage and the update itself.
        NewStage(static_cast<int16_t>(c - 1));
        // The board and the angel of a game in progress.
        world.messageIndex = SpawnMessage(game, 10, 400);
        // Only the script is updated, so whatever it spawns still has its starting position and
        // tick when the test reads them.
        UpdateStageScript(game, script_);
    }

    // Gives the indices in display list order, not in the order of spawning. At clock 1 the angel
    // of the opening is among them.
    std::vector<int16_t> Spawned() const {
        std::vector<int16_t> found;
        for (int16_t i = world.entities[world.listHead].next; i != kNone;
             i = world.entities[i].next) {
            if (i != script_ && world.entities[i].kind != Kind::Message) found.push_back(i);
        }
        return found;
    }

    // Index of the current script in the entity pool; each NewStage replaces it, and the old value
    // then means nothing.
    int16_t script_ = kNone;
};

// The tick that takes Shift only creates the script, with its clock at 0. The tick after it moves
// the clock to 1, and that is when the stage opens.
TEST_F(StageScriptTest, FirstFrameOpensTheStage) {
    StartUp(3);
    Tick(kKeyShift);  // Shift on the title starts a game
    ASSERT_EQ(world.screen, Screen::Game);
    ASSERT_EQ(LiveOfKind(Kind::StageScript).size(), 1u);
    EXPECT_EQ(world.loveCount, 0);
    Tick();
    const std::vector<int16_t> angels = LiveOfKind(Kind::Angel);
    ASSERT_EQ(angels.size(), 1u);
    EXPECT_EQ(world.focusIndex, angels[0]);
    EXPECT_EQ(world.entities[angels[0]].x, 100);
    EXPECT_EQ(world.entities[angels[0]].y, 100);
    ASSERT_EQ(world.entities[world.messageIndex].kind, Kind::Message);
    EXPECT_EQ(world.entities[world.messageIndex].x, 60);
    EXPECT_EQ(world.entities[world.messageIndex].y, 200);
    EXPECT_EQ(world.sprites[kMessageSlot].refs, 1);
    EXPECT_EQ(BlitsFrom(kMessageSlot).size(), 1u) << "the opening text is shown at once";
    EXPECT_EQ(LiveOfKind(Kind::ScoreBoard).size(), 1u);
    EXPECT_EQ(world.entities[LiveOfKind(Kind::StageScript)[0]].tick, 1);
    EXPECT_EQ(world.scrollX, -15);
    EXPECT_EQ(world.scrollY, 0);
}

TEST_F(StageScriptTest, OpeningTextStaysForEightyFrames) {
    StartUp(3);
    Tick(kKeyShift);
    // The script starts at clock 0 after the Shift tick, so c is also its clock value. Clock 80 is
    // the last with the text, and 81 and 82 show that it goes and stays away.
    for (int c = 1; c <= 82; ++c) {
        SCOPED_TRACE(c);
        Tick();
        // A scene in which nothing can strike the angel, so that no other text comes up.
        world.entities[world.focusIndex].radius = 0;
        const bool shown = c <= 80;
        EXPECT_EQ(world.sprites[kMessageSlot].refs, shown ? 1 : 0);
        EXPECT_EQ(BlitsFrom(kMessageSlot).size(), shown ? 1u : 0u);
        EXPECT_EQ(world.entities[world.messageIndex].x, shown ? 60 : 10);
        EXPECT_EQ(world.entities[world.messageIndex].y, shown ? 200 : 400);
    }
}

// The rows hold the first and last clock of each phase, so a border that is off by one shows up.
// Crossing 1100 changes the phase but not the scroll step.
TEST_F(StageScriptTest, ScrollStepByPhase) {
    const struct {
        int16_t c;
        int16_t scrollX, scrollY;
    } rows[] = {
        {1, -15, 0},    {399, -15, 0},  {400, -12, -5}, {599, -12, -5}, {600, -10, -5},
        {799, -10, -5}, {800, -10, 0},  {1099, -10, 0}, {1100, -10, 0}, {1199, -10, 0},
        {1200, 0, 0},   {32767, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.c);
        // No phase scrolls by 99, so a script that left the step unset would fail even where the
        // expected step is 0.
        world.scrollX = 99;
        world.scrollY = 99;
        RunClock(row.c);
        EXPECT_EQ(world.entities[script_].tick, row.c);
        EXPECT_EQ(world.scrollX, row.scrollX);
        EXPECT_EQ(world.scrollY, row.scrollY);
    }
}

TEST_F(StageScriptTest, EachPhaseSendsOnlyItsOwnKindsWhereTheyBelong) {
    struct Band {
        int16_t kind;
        int lowY, highY;  // the spawn heights the phase allows for the kind
    };
    // Bands lists every kind the phase may send; mustAppear lists those that have to turn up at
    // least once. The transport at 400 to 599 is allowed but not demanded, as it may not come in
    // so few clocks.
    struct Phase {
        int16_t first, last;
        std::vector<Band> bands;
        std::vector<int16_t> mustAppear;
    };
    // The first phase starts at 2 because clock 1 also brings the angel, which no band allows. The
    // bounds follow from the spawn formulas: the first waves come at 603, at 440 + 5 x (800 - 603)
    // = 1425, and an island lies between 200 - 9 = 191 and 200.
    const Phase phases[] = {
        {2, 399, {{Kind::Cloud, 0, 479}, {Kind::Minion, 0, 399}, {Kind::Transport, 0, 299}},
         {Kind::Cloud, Kind::Minion, Kind::Transport}},
        {400, 599, {{Kind::Cloud, 0, 479}, {Kind::Minion, 0, 399}, {Kind::Transport, 0, 299}},
         {Kind::Cloud, Kind::Minion}},
        {600, 799, {{Kind::Cloud, 0, 99}, {Kind::Minion, 0, 399}, {Kind::Waves, 440, 1425}},
         {Kind::Cloud, Kind::Minion, Kind::Waves}},
        {800, 1099,
         {{Kind::Cloud, -100, -51}, {Kind::Minion, 0, 299}, {Kind::Waves, 440, 440},
          {Kind::Island, 191, 200}},
         {Kind::Cloud, Kind::Minion, Kind::Waves, Kind::Island}},
        {1100, 1199,
         {{Kind::Cloud, -100, -51}, {Kind::Waves, 440, 440}, {Kind::Battleship, 165, 165},
          {Kind::Captain, 93, 93}, {Kind::Turret, 271, 271}},
         {Kind::Cloud, Kind::Waves, Kind::Battleship}},
        {1200, 1500, {{Kind::Minion, 0, 299}}, {Kind::Minion}},
    };
    // Seeded once for all phases, since RunClock leaves the stream running on. The fixed seed
    // makes the rolls the same in every run, and mustAppear depends on that.
    SeedRandom(world.random, 11);
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.first);
        std::set<int16_t> seen;
        for (int c = phase.first; c <= phase.last; ++c) {
            RunClock(static_cast<int16_t>(c));
            for (int16_t i : Spawned()) {
                const Entity& e = world.entities[i];
                seen.insert(e.kind);
                bool allowed = false;
                for (const Band& band : phase.bands) {
                    if (band.kind != e.kind) continue;
                    allowed = true;
                    EXPECT_GE(e.y, band.lowY) << KindName(e.kind) << " at clock " << c;
                    EXPECT_LE(e.y, band.highY) << KindName(e.kind) << " at clock " << c;
                }
                // A kind without a band in this phase leaves the flag false and fails here,
                // whatever its height.
                EXPECT_TRUE(allowed) << KindName(e.kind) << " at clock " << c;
                // The captain and the turret come with the battleship and are not held to the x of
                // 640 at which the other kinds enter.
                if (e.kind != Kind::Captain && e.kind != Kind::Turret) {
                    EXPECT_EQ(e.x, 640) << KindName(e.kind);
                }
            }
        }
        for (int16_t kind : phase.mustAppear) EXPECT_TRUE(seen.count(kind)) << KindName(kind);
    }
}

TEST_F(StageScriptTest, WavesComeEveryNinthFrameOnTheRisingLineThenAt440) {
    // Starts before 600 and runs past 1200, so that waves coming too early or too late are caught
    // as well.
    for (int c = 590; c <= 1215; ++c) {
        SCOPED_TRACE(c);
        RunClock(static_cast<int16_t>(c));
        int waves = 0;
        for (int16_t i : Spawned()) {
            if (world.entities[i].kind != Kind::Waves) continue;
            ++waves;
            // Before 800 the height falls by 5 for each clock, the same amount as the vertical
            // scroll step of that phase: 603 gives 1425, 792 gives 480, and from 800 on it stays
            // at 440.
            EXPECT_EQ(world.entities[i].y, c < 800 ? 440 + 5 * (800 - c) : 440);
        }
        // The first multiple of 9 in the range is 603 and the last is 1197.
        const bool due = c >= 600 && c < 1200 && c % 9 == 0;
        EXPECT_EQ(waves, due ? 1 : 0);
    }
}

TEST_F(StageScriptTest, BattleshipArrivesOnceAtClock1173) {
    for (int c = 1100; c <= 1250; ++c) {
        SCOPED_TRACE(c);
        RunClock(static_cast<int16_t>(c));
        std::vector<int16_t> group;
        for (int16_t i : Spawned()) {
            const int16_t k = world.entities[i].kind;
            if (k == Kind::Battleship || k == Kind::Captain || k == Kind::Turret) {
                group.push_back(i);
            }
        }
        if (c != 1173) {
            EXPECT_TRUE(group.empty());
            continue;
        }
        ASSERT_EQ(group.size(), 3u);
        // The group is in display list order, so this also checks that the ship comes before its
        // captain and turret on the list.
        EXPECT_EQ(world.entities[group[0]].kind, Kind::Battleship);
        EXPECT_EQ(world.entities[group[0]].x, 640);
        EXPECT_EQ(world.entities[group[0]].y, 165);
    }
}

TEST_F(StageScriptTest, ChanceIsDrawnFirstThenHeightThenVariant) {
    // One spawn and the numbers it should use. Its height is heightBase + heightSign x floor(r x
    // heightRange), and the sign is -1 for the island, which is measured upwards from 200.
    struct Row {
        const char* name;
        int16_t c;
        std::vector<Draw> chances;  // the phase's tests up to and including the spawn's own
        int16_t kind;
        int32_t heightRange;
        int32_t heightBase;
        int32_t heightSign;
        int32_t variants;           // 0: the spawn has no variant
    };
    const Row rows[] = {
        {"cloud A", 10, {{20, true}}, Kind::Cloud, 480, 0, 1, 3},
        {"minion A", 10, {{20, false}, {10, true}}, Kind::Minion, 400, 0, 1, 0},
        {"transport", 10, {{20, false}, {10, false}, {120, true}}, Kind::Transport, 300, 0, 1, 0},
        {"cloud A, climbing", 450, {{20, true}}, Kind::Cloud, 480, 0, 1, 3},
        {"cloud B", 610, {{20, true}}, Kind::Cloud, 100, 0, 1, 3},
        {"minion A, sea rising", 610, {{20, false}, {10, true}}, Kind::Minion, 400, 0, 1, 0},
        {"cloud C", 811, {{40, true}}, Kind::Cloud, 50, -100, 1, 3},
        {"minion B", 811, {{40, false}, {10, true}}, Kind::Minion, 300, 0, 1, 0},
        {"island", 811, {{40, false}, {10, false}, {20, true}}, Kind::Island, 10, 200, -1, 2},
        {"cloud C, back only", 1101, {{40, true}}, Kind::Cloud, 50, -100, 1, 3},
        {"minion D", 1201, {{30, true}}, Kind::Minion, 300, 0, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Two numbers are fetched for every row, the height's and then the variant's; rows without
        // a variant leave the second unused.
        const std::vector<double> after = SeedFor(world, row.chances, 2);
        RunClock(row.c);
        std::vector<int16_t> found;
        for (int16_t i : Spawned()) {
            // Other spawns may come in the same clock from the numbers that follow, so only the
            // row's own kind is counted.
            if (world.entities[i].kind == row.kind) found.push_back(i);
        }
        ASSERT_EQ(found.size(), 1u);
        const Entity& e = world.entities[found[0]];
        // With r = 0.37 a cloud of the range 50 from -100 gets -100 + 18 = -82, and an island gets
        // 200 - 3 = 197.
        EXPECT_EQ(e.y, row.heightBase + row.heightSign * Floor(after[0] * row.heightRange));
        if (row.variants > 0) {
            // A new cloud or island carries its variant in tick, 0 to 2 for clouds and 0 or 1 for
            // islands.
            EXPECT_EQ(e.tick, Floor(after[1] * row.variants));
        }
    }
}

// Position on the display list of entity i relative to entity j: true when i comes first.
bool Before(const World& world, int16_t i, int16_t j) {
    // The first of the two met on the walk decides. Entities later on the list are drawn in front,
    // and if neither is on it the answer is false.
    for (int16_t k = world.entities[world.listHead].next; k != kNone; k = world.entities[k].next) {
        if (k == i) return true;
        if (k == j) return false;
    }
    return false;
}

// The floor of r x 1 is 0 for every r below 1, so this always passes and only uses up one number.
constexpr Draw kAny{1, true};

TEST_F(StageScriptTest, OnlyCloudsOverTheOpenSeaMayPassInFrontOfTheAngel) {
    // The cloud's chance passes, its height and variant are anything, and its own layer number
    // would take it to the front layer.
    for (int16_t c : {int16_t{811}, int16_t{1101}}) {
        SCOPED_TRACE(c);
        // Both clocks get the same numbers, so only the clock can make the difference in layer.
        SeedFor(world, {{40, true}, kAny, kAny, {10, true}}, 0);
        // The stage is set up by hand instead of through RunClock, which would empty the pool and
        // take the angel with it.
        NewStage(static_cast<int16_t>(c - 1));
        world.messageIndex = SpawnMessage(game, 10, 400);
        const int16_t angel = SpawnEntity(world, Kind::Angel, 4);
        UpdateStageScript(game, script_);
        const std::vector<int16_t> clouds = LiveOfKind(Kind::Cloud);
        ASSERT_EQ(clouds.size(), 1u);
        EXPECT_EQ(Before(world, angel, clouds[0]), c < 1100)
            << "in front of the angel only before 1100";
    }
}

TEST_F(StageScriptTest, WavesAreSpawnedBeforeTheIsland) {
    // Cloud and minion miss, the island comes, with its own layer number taking it to layer 4,
    // the layer of the waves.
    SeedFor(world, {{40, false}, {10, false}, {20, true}, kAny, kAny, {10, true}}, 0);
    // 810 is 9 x 90, so waves are due in the same update as the island.
    RunClock(810);
    const std::vector<int16_t> waves = LiveOfKind(Kind::Waves);
    const std::vector<int16_t> islands = LiveOfKind(Kind::Island);
    ASSERT_EQ(waves.size(), 1u);
    ASSERT_EQ(islands.size(), 1u);
    // Both are on one layer here, so their order on the list tells which was spawned first.
    EXPECT_TRUE(Before(world, waves[0], islands[0]));
}

TEST_F(StageScriptTest, FailedChanceDrawsOnlyItsOwnNumber) {
    // In the standstill only the minion's chance is tested.
    SeedFor(world, {{30, false}}, 0);
    RunClock(1300);
    // The search in SeedFor drew numbers too, but its final seeding starts the count again. A
    // height drawn despite the miss would make this 2.
    EXPECT_EQ(world.random.drawn, 1);
    EXPECT_TRUE(Spawned().empty());
}

TEST_F(StageScriptTest, ScriptSummonsTheCompanionBeforeTheClockMoves) {
    // The two sides of the threshold: 20 is not enough, 21 summons the companion.
    for (int16_t count : {int16_t{20}, int16_t{21}}) {
        SCOPED_TRACE(count);
        NewStage(1299);
        world.messageIndex = SpawnMessage(game, 10, 400);
        SpawnEntity(world, Kind::Angel, 4);
        world.loveCount = count;
        UpdateStageScript(game, script_);
        const std::vector<int16_t> companions = LiveOfKind(Kind::Companion);
        if (count == 20) {
            EXPECT_TRUE(companions.empty());
            EXPECT_EQ(world.loveCount, 20);
        } else {
            ASSERT_EQ(companions.size(), 1u);
            EXPECT_EQ(world.entities[companions[0]].x, -60);
            EXPECT_EQ(world.entities[companions[0]].y, 200);
            // The summons takes the count down to -100, so it has to gain 121 before it passes 20
            // again.
            EXPECT_EQ(world.loveCount, -100);
        }
    }
}

TEST_F(StageScriptTest, ClockHoldsAtItsLimitAndNeverOpensAgain) {
    // One short of the largest int16_t. The first update reaches the limit and the next two must
    // hold it; a clock that wrapped to -32768 would in time count up to 1 again and reopen the
    // stage.
    NewStage(32766);
    world.messageIndex = SpawnMessage(game, 10, 400);
    for (int n = 0; n < 3; ++n) {
        UpdateStageScript(game, script_);
        EXPECT_EQ(world.entities[script_].tick, 32767);
        EXPECT_EQ(world.scrollX, 0);
    }
    EXPECT_TRUE(LiveOfKind(Kind::Angel).empty()) << "the opening is not repeated";
    // The opening would have moved the message to 60, 200.
    EXPECT_EQ(world.entities[world.messageIndex].x, 10);
}

}  // namespace
