// The angel: keys, limits, firing, the strike and the dying sequence.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/world.h"
#include "platform/controls.h"
#include "presentation/message.h"
#include "presentation/sprites.h"
#include "stage/angel.h"
#include "stage/heart.h"
#include "support/game_fixture.h"
#include "support/stage_scene.h"

namespace {

class AngelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BeginStageScene(game);
    }
    // Places the angel and a still bullet on its collision centre, and walks the frame in
    // which the bullet touches it.
    int16_t AngelTouchedByABullet(int16_t x, int16_t y) {
        const int16_t a = PlaceAngel(game, x, y);
        PlaceBullet(game, static_cast<int16_t>(x + 56), static_cast<int16_t>(y + 56));
        Walk();
        return a;
    }
};

TEST_F(AngelTest, SpawnsAsTheFocusWithTheLoverCountReset) {
    world.loveCount = 7;
    const int64_t before = RandomDrawn(world);
    const double r1 = PeekRandom(world, 0);
    const double r2 = PeekRandom(world, 1);
    const int16_t a = SpawnAngel(game, 100, 100);
    ASSERT_NE(a, kNone);
    EXPECT_EQ(world.focusIndex, a);
    EXPECT_EQ(world.loveCount, 0);
    EXPECT_EQ(RandomDrawn(world) - before, 2);
    const Entity& e = world.entities[a];
    EXPECT_EQ(e.vx, static_cast<int>(std::floor(r1 * 10)) - 5);  // vx first, then vy
    EXPECT_EQ(e.vy, static_cast<int>(std::floor(r2 * 10)) - 5);
    EXPECT_EQ(e.radius, 7);
    EXPECT_EQ(e.shots, 0);
    EXPECT_EQ(e.latch, 0);
    EXPECT_EQ(world.sprites[Kind::Angel].refs, 1);
}

TEST_F(AngelTest, KeysMoveItWithinItsLimits) {
    struct Case {
        int16_t x, y;
        uint8_t keys;
        int16_t toX, toY;
    };
    const Case cases[] = {
        {200, 200, kKeyLeft, 185, 200},
        {200, 200, kKeyRight, 215, 200},
        {200, 200, kKeyUp, 200, 185},
        {200, 200, kKeyDown, 200, 215},
        {200, 200, kKeyLeft | kKeyRight, 200, 200},
        {200, 200, kKeyUp | kKeyDown, 200, 200},
        {200, 200, kKeyLeft | kKeyUp, 185, 185},
        {0, 100, kKeyLeft, 0, 100},
        {10, 100, kKeyLeft, 0, 100},
        {384, 100, kKeyRight, 384, 100},
        {380, 100, kKeyRight, 384, 100},
        {100, 0, kKeyUp, 100, 0},
        {100, 345, kKeyDown, 100, 352},
        {100, 352, kKeyDown, 100, 352},
        {380, 345, kKeyRight | kKeyDown, 384, 352},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " keys " +
                     std::to_string(c.keys));
        BeginStageScene(game);
        const int16_t a = PlaceAngel(game, c.x, c.y);
        Walk(c.keys);
        EXPECT_EQ(world.entities[a].x, c.toX);
        EXPECT_EQ(world.entities[a].y, c.toY);
        const auto draws = BlitsFrom(Kind::Angel);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].dx, c.toX);
        EXPECT_EQ(draws[0].dy, c.toY);
    }
}

// The tick advances before the draw, so the first frame shown is frame 1; the counter is wound
// back by whole cycles long before the 16-bit limit without a skip in the animation.
TEST_F(AngelTest, AnimatesFromFrameOneWithoutASkipWhenTheCounterWinds) {
    const int16_t a = PlaceAngel(game, 100, 100);
    const int32_t frameWidth = world.sprites[Kind::Angel].width / 3;
    auto shownFrame = [&] {
        const auto draws = BlitsFrom(Kind::Angel);
        EXPECT_EQ(draws.size(), 1u);
        if (draws.empty()) return -1;
        EXPECT_EQ(draws[0].w, frameWidth);
        EXPECT_EQ(draws[0].key, 1);
        return draws[0].sx / frameWidth;
    };
    for (int expected : {1, 2, 0, 1}) {
        Walk();
        EXPECT_EQ(shownFrame(), expected);
    }
    world.entities[a].tick = 29995;
    int previous = 29995 % 3;
    for (int n = 0; n < 12; ++n) {
        Walk();
        const int frame = shownFrame();
        EXPECT_EQ(frame, (previous + 1) % 3) << "update " << n;
        previous = frame;
        EXPECT_GT(world.entities[a].tick, 0);
    }
    EXPECT_LT(world.entities[a].tick, 30000);
}

// Shift held fires one heart a frame up to ten in flight, then waits until one goes. The
// companion's hearts in flight do not count.
TEST_F(AngelTest, FiresTenHeartsThenWaitsForOneToGo) {
    const int16_t a = PlaceAngel(game, 0, 200);
    for (int n = 0; n < 3; ++n) {
        SpawnHeart(game, 0, static_cast<int16_t>(20 + 50 * n), kShooterCompanion);
    }
    auto angelHearts = [&] {
        int count = 0;
        for (int16_t h : LiveOfKind(Kind::Heart)) count += world.entities[h].shots == kShooterAngel;
        return count;
    };
    for (int frame = 1; frame <= 10; ++frame) {
        Walk(kKeyShift);
        EXPECT_EQ(angelHearts(), frame);
        EXPECT_EQ(world.entities[a].shots, frame);
    }
    const int16_t newest = LiveOfKind(Kind::Heart).back();
    EXPECT_EQ(world.entities[newest].x, 48);
    EXPECT_EQ(world.entities[newest].y, 210);
    // The first heart, fired at x = 48, leaves in its 30th update: frame 31.
    for (int frame = 11; frame <= 30; ++frame) {
        Walk(kKeyShift);
        EXPECT_EQ(angelHearts(), 10) << "frame " << frame;
        EXPECT_EQ(world.entities[a].shots, 10);
    }
    Walk(kKeyShift);
    EXPECT_EQ(angelHearts(), 10);
    EXPECT_EQ(world.entities[a].shots, 10);
    EXPECT_EQ(world.entities[LiveOfKind(Kind::Heart).back()].x, 48);  // a fresh one replaced it
}

// A heart that the full pool cannot hold is not counted, so the angel fires again as soon as
// an entry is free.
TEST_F(AngelTest, AFullPoolDoesNotUseUpTheHearts) {
    const int16_t a = PlaceAngel(game, 100, 100);
    const auto fillers = FillPool(world);
    for (int frame = 0; frame < 12; ++frame) Walk(kKeyShift);
    EXPECT_EQ(world.entities[a].shots, 0);
    EXPECT_TRUE(LiveOfKind(Kind::Heart).empty());
    EXPECT_EQ(world.sprites[Kind::Heart].refs, 0);
    RemoveEntity(world, fillers.back());
    Walk(kKeyShift);
    EXPECT_EQ(world.entities[a].shots, 1);
    EXPECT_EQ(LiveOfKind(Kind::Heart).size(), 1u);
}

// Frame n: a bullet touches the angel. Frame n + 1: the angel still moves, fires and is drawn,
// and the strike comes with it: the sound, six spirits, the game-over text on the board moved
// to (60, 200). From frame n + 2 it is not drawn and ignores the keys; angelGone is first set
// in its 60th dying update.
TEST_F(AngelTest, StrikeTimeline) {
    BeginStageScene(game, 300, 20);
    const int16_t a = AngelTouchedByABullet(100, 100);
    EXPECT_EQ(world.entities[a].latch, 1);
    EXPECT_EQ(world.entities[a].phase, kAngelAlive);
    EXPECT_TRUE(LiveOfKind(Kind::Bullet).empty());
    EXPECT_EQ(LiveOfKind(Kind::Smoke).size(), 1u);
    EXPECT_TRUE(Sounds().empty());

    Walk(kKeyRight | kKeyShift);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"天使.wav"});
    EXPECT_EQ(world.entities[a].x, 115);
    EXPECT_EQ(world.entities[a].shots, 1);
    EXPECT_EQ(LiveOfKind(Kind::Heart).size(), 1u);
    ASSERT_EQ(BlitsFrom(Kind::Angel).size(), 1u);
    EXPECT_EQ(BlitsFrom(Kind::Angel)[0].dx, 115);
    EXPECT_EQ(world.entities[a].phase, kAngelDying);
    EXPECT_EQ(world.entities[a].radius, 0);
    EXPECT_EQ(world.entities[a].tick, 1);
    const auto spirits = LiveOfKind(Kind::Spirit);
    EXPECT_EQ(spirits.size(), 6u);
    EXPECT_EQ(world.entities[world.messageIndex].x, 60);
    EXPECT_EQ(world.entities[world.messageIndex].y, 200);
    EXPECT_EQ(world.sprites[kMessageSlot].refs, 1);
    ASSERT_EQ(BlitsFrom(kMessageSlot).size(), 1u);
    EXPECT_EQ(BlitsFrom(kMessageSlot)[0].dx, 60);

    for (int dying = 1; dying <= 60; ++dying) {
        SCOPED_TRACE(dying);
        Walk(kKeyLeft | kKeyShift);
        EXPECT_TRUE(BlitsFrom(Kind::Angel).empty());
        EXPECT_EQ(world.entities[a].x, 115);
        EXPECT_EQ(world.entities[a].tick, dying + 1);
        EXPECT_EQ(world.angelGone, dying >= 60 ? 1 : 0);
    }
    EXPECT_TRUE(Sounds().empty());
    Walk();
    EXPECT_EQ(world.angelGone, 1);
}

// The spirits start at the collision centre with vx -15 to 14 and vy -20 to 19; each takes its
// two numbers, r1 for vx before r2 for vy.
TEST_F(AngelTest, SpiritsBurstFromTheCollisionCentre) {
    const int16_t a = AngelTouchedByABullet(200, 150);
    double r[12];
    for (int n = 0; n < 12; ++n) r[n] = PeekRandom(world, n);
    AngelControl(game, a);
    const auto spirits = LiveOfKind(Kind::Spirit);
    ASSERT_EQ(spirits.size(), 6u);
    for (int n = 0; n < 6; ++n) {
        const Entity& s = world.entities[spirits[n]];
        EXPECT_EQ(s.x, 256);
        EXPECT_EQ(s.y, 206);
        EXPECT_EQ(s.vx, static_cast<int>(std::floor(r[2 * n] * 30)) - 15);
        EXPECT_EQ(s.vy, static_cast<int>(std::floor(r[2 * n + 1] * 40)) - 20);
    }
}

// Once struck, the angel's radius is 0: a second bullet passes through it and a lover on it is
// not caught.
TEST_F(AngelTest, NothingTouchesItAfterTheStrike) {
    const int16_t a = AngelTouchedByABullet(100, 100);
    Walk();
    ASSERT_EQ(world.entities[a].phase, kAngelDying);
    const int16_t second = PlaceBullet(game, 156, 156);
    // 29 pixels from the centre: within reach of radius 7, just out of the bullet's reach.
    PlaceLover(game, 137, 108);
    const int32_t scoreBefore = world.score;
    const size_t smokesBefore = LiveOfKind(Kind::Smoke).size();
    Walk();
    EXPECT_EQ(world.entities[second].kind, Kind::Bullet);
    EXPECT_EQ(LiveOfKind(Kind::Smoke).size(), smokesBefore);
    EXPECT_EQ(LiveOfKind(Kind::Lover).size(), 1u);
    EXPECT_EQ(world.score, scoreBefore);
    EXPECT_EQ(world.loveCount, 0);
}

// Sparkles come around the dead angel only while its tick is below 20 (dying updates 1 to 18),
// each within 25 pixels of its collision centre; a number is drawn on every dying update. The
// seeds are tried until both edges of the window have been met with a number that would spawn.
TEST_F(AngelTest, DyingSparklesOnlyEarlyInTheSequence) {
    bool metLastSparkleUpdate = false;
    bool metFirstQuietUpdate = false;
    for (uint64_t seed = 1; seed < 200 && !(metLastSparkleUpdate && metFirstQuietUpdate); ++seed) {
        SCOPED_TRACE(seed);
        BeginStageScene(game);
        SeedRandom(world.random, seed);
        const int16_t a = AngelTouchedByABullet(100, 100);
        Walk();
        // Only the angel's own sparkles are left to count.
        for (int16_t s : LiveOfKind(Kind::Spirit)) RemoveEntity(world, s);
        for (int16_t s : LiveOfKind(Kind::Sparkle)) RemoveEntity(world, s);
        for (int dying = 1; dying <= 30; ++dying) {
            const bool wouldSpawn = std::floor(PeekRandom(world) * 4) == 0;
            const int64_t before = RandomDrawn(world);
            Walk();
            const auto born = LiveOfKindWithTick(world, Kind::Sparkle, 1);
            const bool expected = wouldSpawn && dying <= 18;
            ASSERT_EQ(born.size(), expected ? 1u : 0u) << "dying update " << dying;
            EXPECT_EQ(RandomDrawn(world) - before, expected ? 3 : 1);
            for (int16_t s : born) {
                EXPECT_LE(std::abs(world.entities[s].x - 156), 25);
                EXPECT_LE(std::abs(world.entities[s].y - 156), 25);
            }
            if (wouldSpawn && dying == 18) metLastSparkleUpdate = true;
            if (wouldSpawn && dying == 19) metFirstQuietUpdate = true;
        }
        EXPECT_EQ(world.entities[a].phase, kAngelDying);
    }
    EXPECT_TRUE(metLastSparkleUpdate);
    EXPECT_TRUE(metFirstQuietUpdate);
}

// The update that handles the strike still applies the summon; a dying angel no longer does.
TEST_F(AngelTest, SummonsInTheStrikeUpdateButNotWhileDying) {
    const int16_t a = AngelTouchedByABullet(100, 100);
    world.loveCount = 21;
    Walk();
    EXPECT_EQ(world.entities[a].phase, kAngelDying);
    EXPECT_EQ(LiveOfKind(Kind::Companion).size(), 1u);
    EXPECT_EQ(world.loveCount, -100);
    world.loveCount = 21;
    Walk();
    EXPECT_EQ(LiveOfKind(Kind::Companion).size(), 1u);
    EXPECT_EQ(world.loveCount, 21);
}

}  // namespace
