// Scenery and effects in hand-built scenes: lifetimes and frames shown, the removal edges, the
// spirit's trail, the waves' bob, sprite references, the layer draw of clouds and islands, and
// spawns into a full pool.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/numeric.h"
#include "core/random.h"
#include "core/world.h"
#include "presentation/sprites.h"
#include "effects/effects.h"
#include "stage/scenery.h"
#include "support/game_fixture.h"

namespace {

// Every test starts from an empty entity list and unloaded sprites, so the reference counts and
// blits it checks come from its own spawns alone.
class SceneryTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The base set-up runs first because it prepares the world and game used here. Tests that
        // loop over cases repeat this pair of resets themselves, as SetUp runs once per test and
        // not once per case.
        ResetEntities(world);
        ReleaseAllSprites(game);
        world.screen = Screen::Game;
    }
};

// The next random number, without using it up.
double PeekRandom(const World& world) {
    // Random advances the state it is given, so it gets a copy; the world then draws the very same
    // number next. Call this before Walk, since the walk uses the number up.
    RandomState copy = world.random;
    return Random(copy);
}

using EffectSpawner = int16_t (*)(Game&, int16_t, int16_t);

// One effect and everything its updates should show. The length of frames is also the expected
// lifetime: six entries mean that the effect is drawn in six updates and is gone after the sixth.
struct EffectCase {
    const char* name;
    int16_t kind;
    EffectSpawner spawn;
    int32_t frameCount;          // frames in the picture's strip
    // A fixed step places the source column at frame * step whatever the width of the picture,
    // while the width of the piece drawn still follows the picture.
    int32_t step;                // fixed source step; 0 = W / frameCount, rounded
    // The muzzle is the one case with -1; its frame is worked out from the random number that its
    // update is about to draw.
    std::vector<int> frames;     // frame shown in each update; -1 = chosen at random
    // Left empty for effects that stay where they were spawned; otherwise it needs one entry for
    // each entry of frames.
    std::vector<int> fall;       // how far below its start it is drawn, per update
    int32_t offsetX, offsetY;    // where the picture's corner lies from the position
    // Must stay last, with its default, so that most rows can leave it out.
    int16_t width = 0;           // a picture width to pretend; 0 = the picture's own
};

// Each case spawns one effect and walks it through its whole life, comparing the single blit of
// each update with values computed from the table, and then walks once more to see that nothing is
// drawn.
TEST_F(SceneryTest, EffectsShowTheirFramesAndVanishInTheUpdateOfTheLast) {
    const std::vector<EffectCase> cases = {
        {"smoke", Kind::Smoke, SpawnSmoke, 6, 0, {0, 1, 2, 3, 4, 5}, {}, 32, 32},
        {"big smoke", Kind::BigSmoke, SpawnBigSmoke, 8, 0, {0, 1, 2, 3, 4, 5, 6, 7}, {}, 75, 75},
        {"splash", Kind::Splash, SpawnSplash, 6, 0, {0, 1, 2, 3, 4, 5}, {}, 40, 160},
        {"sparkle", Kind::Sparkle, SpawnSparkle, 4, 64, {0, 1, 2, 3, 0, 1, 2, 3}, {}, 32, 32},
        {"tear", Kind::Tear, SpawnTear, 4, 16, {0, 1, 2, 3}, {0, 2, 6, 12}, 8, 8},
        {"muzzle", Kind::Muzzle, SpawnMuzzle, 2, 0, {-1}, {}, 16, 16},
        // Pictures whose width is no multiple of the step: the step stays, the width follows W.
        {"narrow sparkle", Kind::Sparkle, SpawnSparkle, 4, 64, {0, 1, 2, 3, 0, 1, 2, 3}, {}, 32, 32,
         250},
        {"wide tear", Kind::Tear, SpawnTear, 4, 16, {0, 1, 2, 3}, {0, 2, 6, 12}, 8, 8, 66},
    };
    constexpr int16_t kX = 300, kY = 200;
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Sparkle and tear appear twice in the table, so the slot has to be unloaded between
        // cases; the second of each would otherwise inherit the first one's picture or count.
        ResetEntities(world);
        ReleaseAllSprites(game);
        const int16_t i = c.spawn(game, kX, kY);
        ASSERT_NE(i, kNone);
        ASSERT_EQ(world.sprites[c.kind].refs, 1);
        // The pretended width is written after the spawn has taken its picture and before w is
        // read, so the expected values below and the effect's own drawing both use it.
        if (c.width != 0) world.sprites[c.kind].width = c.width;
        const int32_t w = world.sprites[c.kind].width;
        // Halves go to the even neighbour: a sparkle picture 250 wide gives 62.5 and so 62, and a
        // tear picture 66 wide gives 16.5 and so 16.
        const int32_t frameWidth = RoundHalfEven(static_cast<double>(w) / c.frameCount);
        for (size_t u = 0; u < c.frames.size(); ++u) {
            SCOPED_TRACE("update " + std::to_string(u + 1));
            int frame = c.frames[u];
            // With two frames a number below 0.5 gives frame 0 and the others frame 1. The peek
            // has to come before Walk, which draws this number.
            if (frame < 0) frame = Floor(PeekRandom(world) * c.frameCount);
            // For the narrow sparkle, frame 3 starts at 3 * 64 = 192, where a step taken from the
            // width would give 187.5, rounded to 188. Without a fixed step the unrounded frame
            // width is multiplied first and rounded once, so rounding errors do not add up over
            // the strip.
            const int32_t sx = c.step != 0 ? frame * c.step
                                           : RoundHalfEven(static_cast<double>(w) / c.frameCount * frame);
            // The tear's drops 0, 2, 6, 12 grow by 2, 4 and 6: it speeds up by 2 pixels an update
            // and does not move in its first.
            const int32_t fall = c.fall.empty() ? 0 : c.fall[u];
            Walk();
            const std::vector<BlitRecord> drawn = BlitsFrom(c.kind);
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0].dx, kX - c.offsetX);
            EXPECT_EQ(drawn[0].dy, kY - c.offsetY + fall);
            EXPECT_EQ(drawn[0].w, frameWidth);
            EXPECT_EQ(drawn[0].h, world.sprites[c.kind].height);
            EXPECT_EQ(drawn[0].sx, sx);
            EXPECT_EQ(drawn[0].sy, 0);
            EXPECT_EQ(drawn[0].key, 1);
            // In its last update the effect is both drawn and removed, so the blit checked above
            // exists although the entity and its sprite reference are already gone.
            const bool last = u + 1 == c.frames.size();
            EXPECT_EQ(LiveOfKind(c.kind).size(), last ? 0u : 1u);
            EXPECT_EQ(world.sprites[c.kind].refs, last ? 0 : 1);
        }
        Walk();
        EXPECT_TRUE(BlitsFrom(c.kind).empty());
    }
}

TEST_F(SceneryTest, TheLastSmokeFreesItsPictureAndTheNextLoadsItAgain) {
    SpawnSmoke(game, 100, 100);
    Walk();
    Walk();
    SpawnSmoke(game, 200, 100);  // a second smoke, three updates behind the first
    EXPECT_EQ(world.sprites[Kind::Smoke].refs, 2);
    for (int n = 0; n < 4; ++n) Walk();
    EXPECT_EQ(LiveOfKind(Kind::Smoke).size(), 1u);
    EXPECT_EQ(world.sprites[Kind::Smoke].refs, 1);
    EXPECT_NE(SlotSurface(Kind::Smoke), Surface::None);
    for (int n = 0; n < 2; ++n) Walk();
    EXPECT_TRUE(LiveOfKind(Kind::Smoke).empty());
    EXPECT_EQ(world.sprites[Kind::Smoke].refs, 0);
    EXPECT_EQ(SlotSurface(Kind::Smoke), Surface::None);

    ASSERT_NE(SpawnSmoke(game, 50, 50), kNone);
    EXPECT_EQ(world.sprites[Kind::Smoke].refs, 1);
    EXPECT_EQ(SlotSurface(Kind::Smoke), Surface::None) << "made when the list is played";
    Play();
    ASSERT_NE(SlotSurface(Kind::Smoke), Surface::None);
    EXPECT_EQ(SurfaceWidth(SlotSurface(Kind::Smoke)), world.sprites[Kind::Smoke].width);
    Walk();
    ASSERT_EQ(BlitsFrom(Kind::Smoke).size(), 1u);
}

// One piece of scenery placed a single update away from its removal edge. Cases come in pairs, one
// pixel apart, with the first landing exactly on the edge and staying.
struct EdgeCase {
    const char* name;
    int16_t kind;
    int16_t x, y;            // where it is spawned
    int16_t scrollX, scrollY;
    int32_t drawnX, drawnY;  // where its one update draws it
    bool stays;
};

// Any kind other than Cloud and Island gives waves, so a new kind needs its own case here. The
// cloud is asked for as back-only, which keeps its layer independent of the random number.
int16_t SpawnScenery(Game& game, int16_t kind, int16_t x, int16_t y) {
    switch (kind) {
        case Kind::Cloud: return SpawnCloud(game, x, y, 0, 1);
        case Kind::Island: return SpawnIsland(game, x, y, 0);
        default: return SpawnWaves(game, x, y);
    }
}

// The edge itself still counts as inside: a cloud at -256 stays and one at -257 goes, on either
// axis. Islands and waves have their edges at x -180 and y -300.
TEST_F(SceneryTest, SceneryGoesOnlyOncePastItsEdgeAndIsStillDrawnThen) {
    // The waves' first update also bobs them 5 pixels down.
    const std::vector<EdgeCase> cases = {
        {"cloud at x -256", Kind::Cloud, -255, 10, -1, 0, -256, 10, true},
        {"cloud at x -257", Kind::Cloud, -256, 10, -1, 0, -257, 10, false},
        {"cloud at y -256", Kind::Cloud, 10, -254, 0, -2, 10, -256, true},
        {"cloud at y -257", Kind::Cloud, 10, -255, 0, -2, 10, -257, false},
        {"island at x -180", Kind::Island, -170, 0, -10, 0, -180, 0, true},
        {"island at x -181", Kind::Island, -171, 0, -10, 0, -181, 0, false},
        {"island at y -300", Kind::Island, 0, -299, 0, -1, 0, -300, true},
        {"island at y -301", Kind::Island, 0, -300, 0, -1, 0, -301, false},
        {"waves at x -180", Kind::Waves, -176, 0, -4, 0, -180, 5, true},
        {"waves at x -181", Kind::Waves, -177, 0, -4, 0, -181, 5, false},
        {"waves at y -300", Kind::Waves, 0, -304, 0, -1, 0, -300, true},
        {"waves at y -301", Kind::Waves, 0, -305, 0, -1, 0, -301, false},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEntities(world);
        ReleaseAllSprites(game);
        ASSERT_NE(SpawnScenery(game, c.kind, c.x, c.y), kNone);
        // Both scroll values are written in every case, so none carries over from the case before.
        // The waves started at y -304 with scroll -1 and bob +5 end at -300 and stay.
        world.scrollX = c.scrollX;
        world.scrollY = c.scrollY;
        Walk();
        const std::vector<BlitRecord> drawn = BlitsFrom(c.kind);
        // Holds for the removed ones as well: the update that takes scenery past its edge still
        // draws it there.
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].dx, c.drawnX);
        EXPECT_EQ(drawn[0].dy, c.drawnY);
        EXPECT_EQ(LiveOfKind(c.kind).size(), c.stays ? 1u : 0u);
        EXPECT_EQ(world.sprites[c.kind].refs, c.stays ? 1 : 0);
    }
}

// Walks a cloud and both forms of island under a steady scroll and compares the positions and
// source rectangles with the pictures' sizes.
TEST_F(SceneryTest, CloudsAndIslandsKeepTheirPictureAndMoveOnlyWithTheScroll) {
    // Picture 2 is the last of the three side by side in the cloud strip, so its source starts at
    // two thirds of the width.
    const int16_t cloud = SpawnCloud(game, 300, 100, 2, 1);
    const int16_t tall = SpawnIsland(game, 100, 50, 0);
    const int16_t low = SpawnIsland(game, 400, 50, 1);
    ASSERT_NE(low, kNone);
    // Copies of the slots, taken while the pictures are loaded, supply the widths and heights for
    // the expected values.
    const PictureSlot clouds = world.sprites[Kind::Cloud];
    const PictureSlot islands = world.sprites[Kind::Island];
    world.scrollX = -4;
    world.scrollY = 2;
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("update " + std::to_string(n));
        Walk();
        // The cloud's own vx is never applied: it goes exactly with the scroll.
        EXPECT_EQ(world.entities[cloud].x, 300 - 4 * n);
        EXPECT_EQ(world.entities[cloud].y, 100 + 2 * n);
        const std::vector<BlitRecord> c = BlitsFrom(Kind::Cloud);
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c[0].dx, 300 - 4 * n);
        EXPECT_EQ(c[0].dy, 100 + 2 * n);
        EXPECT_EQ(c[0].w, RoundHalfEven(clouds.width / 3.0));
        EXPECT_EQ(c[0].h, clouds.height);
        EXPECT_EQ(c[0].sx, RoundHalfEven(clouds.width / 3.0 * 2));
        EXPECT_EQ(c[0].sy, 0);

        const std::vector<BlitRecord> s = BlitsFrom(Kind::Island);
        // Both islands use the same slot, so only the order of drawing tells their blits apart;
        // the checks take the tall one as the first.
        ASSERT_EQ(s.size(), 2u);
        // The tall island: rows 0 to 299 at its position.
        EXPECT_EQ(s[0].dx, 100 - 4 * n);
        EXPECT_EQ(s[0].dy, 50 + 2 * n);
        EXPECT_EQ(s[0].w, islands.width);
        EXPECT_EQ(s[0].h, 300);
        EXPECT_EQ(s[0].sy, 0);
        // The low island: rows 300 to 399, 200 pixels lower, so both end on one line.
        EXPECT_EQ(s[1].dx, 400 - 4 * n);
        EXPECT_EQ(s[1].dy, 50 + 2 * n + 200);
        EXPECT_EQ(s[1].w, islands.width);
        EXPECT_EQ(s[1].h, 100);
        EXPECT_EQ(s[1].sx, 0);
        EXPECT_EQ(s[1].sy, 300);
    }
    // For clouds and islands tick holds the picture number given at the spawn and does not count
    // updates: after four walks it is still 0 and 2. Counting it up would change the picture
    // shown.
    EXPECT_EQ(world.entities[tall].tick, 0);
    EXPECT_EQ(world.entities[cloud].tick, 2);
}

// The bob is added to y in each update and is no offset from a fixed base line. The angle grows by
// 20 degrees an update, so 18 updates make a full turn.
TEST_F(SceneryTest, WavesBobWithTheCosineAndRepeatEvery18Updates) {
    const int16_t w = SpawnWaves(game, 100, 100);
    Walk();
    EXPECT_EQ(world.entities[w].y, 105);  // 5 cos 0
    Walk();
    EXPECT_EQ(world.entities[w].y, 110);  // 105 + 5 cos 20 = 109.7
    const std::vector<BlitRecord> drawn = BlitsFrom(Kind::Waves);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].dy, 110);
    EXPECT_EQ(drawn[0].w, world.sprites[Kind::Waves].width);
    EXPECT_EQ(drawn[0].h, world.sprites[Kind::Waves].height);
    // Starts at 3 because two walks are done; sixteen more bring tick to 18.
    for (int n = 3; n <= 18; ++n) Walk();
    EXPECT_EQ(world.entities[w].tick, 18);
    // A whole swing later the bob starts again from 5 cos 20.
    const int16_t y = world.entities[w].y;
    Walk();
    EXPECT_EQ(world.entities[w].tick, 1);
    Walk();
    // The 19th walk adds the full 5 pixels and the 20th adds 4.7, rounded to 5, the same two steps
    // as in the first two walks.
    EXPECT_EQ(world.entities[w].y, y + 5 + 5);
}

// The upward speed grows by 2 after each move, so the steps are 0, 2, 4, 6 and 8 pixels and the
// total rise is 0, 2, 6, 12 and 20. The sideways speed stays at 3.
TEST_F(SceneryTest, SpiritRisesFasterAndFasterLeavingSparklesOnItsFirstFourUpdates) {
    const int16_t s = SpawnSpirit(game, 300, 300, 3, 0);
    ASSERT_NE(s, kNone);
    EXPECT_EQ(world.sprites[Kind::Spirit].refs, 0);
    const int rise[] = {0, 2, 6, 12, 20};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE("update " + std::to_string(n + 1));
        Walk();
        EXPECT_EQ(world.entities[s].y, 300 - rise[n]);
        EXPECT_EQ(world.entities[s].x, 300 + 3 * (n + 1));
        const std::vector<int16_t> sparkles = LiveOfKind(Kind::Sparkle);
        // A sparkle lives for eight updates, so none has vanished yet and the count equals the
        // number of updates so far.
        ASSERT_EQ(sparkles.size(), static_cast<size_t>(n + 1));
        // The newest sparkle was born at the moved position and drawn in the same walk.
        const Entity& newest = world.entities[sparkles.back()];
        EXPECT_EQ(newest.x, world.entities[s].x);
        EXPECT_EQ(newest.y, world.entities[s].y);
        EXPECT_EQ(newest.tick, 1);
    }
    Walk();
    EXPECT_EQ(world.entities[s].y, 300 - rise[4]);
    // Only the sparkles draw; the spirit has no picture.
    for (const BlitRecord& b : BlitsOf(list)) EXPECT_EQ(b.slot, Kind::Sparkle);
}

// From -70 with a speed of -11 the first move ends at -81, beyond the top. The spirit is removed
// in that walk, yet the sparkle is left at the position it had reached.
TEST_F(SceneryTest, SpiritLeavingTheTopStillLeavesItsLastSparkle) {
    SpawnSpirit(game, 200, -70, 0, -11);
    Walk();
    EXPECT_TRUE(LiveOfKind(Kind::Spirit).empty());
    const std::vector<int16_t> sparkles = LiveOfKind(Kind::Sparkle);
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_EQ(world.entities[sparkles[0]].y, -81);
}

TEST_F(SceneryTest, CloudsAndIslandsDrawTheirLayerBeforeTakingAnEntry) {
    // Seeds whose first number puts a cloud or island in front (below 0.1) and behind.
    uint64_t frontSeed = 0, backSeed = 0;
    // 0 stands for a seed not found yet, so the search starts at 1. It goes on until both are
    // found; a further seed of the same sort simply replaces the earlier one.
    for (uint64_t seed = 1; frontSeed == 0 || backSeed == 0; ++seed) {
        SeedRandom(world.random, seed);
        (Floor(Random(world.random) * 10) == 0 ? frontSeed : backSeed) = seed;
    }
    // front is the layer expected after the spawn. backOnly is passed to clouds alone; island rows
    // leave it at 0.
    struct LayerCase {
        const char* name;
        uint64_t seed;
        bool island;
        int16_t backOnly;
        bool front;
    };
    const LayerCase cases[] = {
        {"cloud, front draw", frontSeed, false, 0, true},
        {"back-only cloud, front draw", frontSeed, false, 1, false},
        {"cloud, back draw", backSeed, false, 0, false},
        {"island, front draw", frontSeed, true, 0, true},
        {"island, back draw", backSeed, true, 0, false},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEntities(world);
        ReleaseAllSprites(game);
        // A marker in layer 4 tells the two layers apart: layer 1 comes before it, 4 after.
        const int16_t marker = SpawnEntity(world, Kind::Message, 4);
        SeedRandom(world.random, c.seed);
        // Skips the number that decides the layer, so that the next one is the number the cloud
        // uses for its vx.
        Random(world.random);
        // The cloud's vx comes second, once it has its entry.
        const double speed = Random(world.random);
        // Goes back to the start of the sequence, so the spawn meets the same two numbers and the
        // count of drawn numbers begins again at 0.
        SeedRandom(world.random, c.seed);
        const int16_t i =
            c.island ? SpawnIsland(game, 10, 20, 0) : SpawnCloud(game, 10, 20, 0, c.backOnly);
        ASSERT_NE(i, kNone);
        // An island draws only for its layer. A cloud draws for its layer and its vx, and does so
        // even when it is back-only and the first number cannot matter.
        EXPECT_EQ(world.random.drawn, c.island ? 1 : 2);
        // The list holds just the marker and the new entity, so exactly one of these two links
        // leads to it: after the marker for layer 4, or directly after the list head for layer 1.
        EXPECT_EQ(world.entities[marker].next == i, c.front);
        EXPECT_EQ(world.entities[world.listHead].next == i, !c.front);
        if (!c.island) {
            // The result lies between -20 and -16: a number of 0.5 gives floor(2.5) - 20 = -18.
            EXPECT_EQ(world.entities[i].vx, Floor(speed * 5) - 20);
        }
    }
}

TEST_F(SceneryTest, AFullPoolTakesNoEntryAndNoPictureButCloudsAndIslandsStillDraw) {
    // Messages are only filler here; the loop ends when the pool has no entry left and the spawn
    // returns kNone.
    while (SpawnEntity(world, Kind::Message, 7) != kNone) {
    }
    // draws is how many random numbers the failing spawn still uses up. Clouds show 1 where a
    // successful spawn takes 2: the layer is drawn before an entry is asked for, the vx only after
    // one was given.
    struct FullCase {
        const char* name;
        // A plain function pointer, so the lambdas below may capture nothing and get the game as
        // their argument.
        int16_t (*spawn)(Game&);
        int16_t slot;
        int64_t draws;
    };
    const FullCase cases[] = {
        {"cloud", [](Game& g) { return SpawnCloud(g, 0, 0, 0, 0); }, Kind::Cloud, 1},
        {"back-only cloud", [](Game& g) { return SpawnCloud(g, 0, 0, 0, 1); }, Kind::Cloud, 1},
        {"island", [](Game& g) { return SpawnIsland(g, 0, 0, 1); }, Kind::Island, 1},
        {"waves", [](Game& g) { return SpawnWaves(g, 0, 0); }, Kind::Waves, 0},
        {"smoke", [](Game& g) { return SpawnSmoke(g, 0, 0); }, Kind::Smoke, 0},
        {"big smoke", [](Game& g) { return SpawnBigSmoke(g, 0, 0); }, Kind::BigSmoke, 0},
        {"muzzle", [](Game& g) { return SpawnMuzzle(g, 0, 0); }, Kind::Muzzle, 0},
        {"splash", [](Game& g) { return SpawnSplash(g, 0, 0); }, Kind::Splash, 0},
        {"sparkle", [](Game& g) { return SpawnSparkle(g, 0, 0); }, Kind::Sparkle, 0},
        {"tear", [](Game& g) { return SpawnTear(g, 0, 0); }, Kind::Tear, 0},
        {"spirit", [](Game& g) { return SpawnSpirit(g, 0, 0, 0, 0); }, Kind::Spirit, 0},
    };
    LoadSprite(game, Kind::Smoke, "けむり.bmp");  // a slot already in use keeps its count too
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureSlot before = world.sprites[c.slot];
        const int64_t drawn = world.random.drawn;
        // Loading a picture adds a command to the list, so an unchanged count shows that the
        // failed spawn asked for none.
        const int commands = list.count;
        EXPECT_EQ(c.spawn(game), kNone);
        EXPECT_EQ(world.sprites[c.slot].refs, before.refs);
        EXPECT_EQ(list.count, commands) << "no picture is loaded";
        EXPECT_EQ(world.random.drawn - drawn, c.draws);
        EXPECT_EQ(world.freeHead, kNone);
    }
}

}  // namespace
