// Hearts: flight, animation, the way they leave, and the angel's count of hearts in flight.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/world.h"
#include "presentation/sprites.h"
#include "stage/heart.h"
#include "support/game_fixture.h"
#include "support/stage_scene.h"

namespace {

class HeartTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BeginStageScene(game);
        angel = PlaceAngel(game, 0, 300);
        ASSERT_NE(angel, kNone);
    }
    int16_t angel = kNone;
};

TEST_F(HeartTest, SpawnsFlyingLevelToTheRightAsItsShootersHeart) {
    const int16_t h = SpawnHeart(game, 48, 310, kShooterCompanion);
    ASSERT_NE(h, kNone);
    const Entity& e = world.entities[h];
    EXPECT_EQ(e.kind, Kind::Heart);
    EXPECT_EQ(e.vx, 20);
    EXPECT_EQ(e.vy, 0);
    EXPECT_EQ(e.shots, kShooterCompanion);
    EXPECT_EQ(e.group, 1);
    EXPECT_EQ(world.sprites[Kind::Heart].refs, 1);
}

// x = 640 after the move stays on; beyond it the heart is drawn once more and goes.
TEST_F(HeartTest, RightEdgeDrawsThenRemovesOnlyBeyond640) {
    struct Case {
        int16_t startX;
        int16_t drawnX;
        bool removed;
    };
    for (const Case c : {Case{620, 640, false}, Case{640, 660, true}}) {
        SCOPED_TRACE(c.startX);
        BeginStageScene(game);
        angel = PlaceAngel(game, 0, 300);
        const int16_t h = SpawnHeart(game, c.startX, 100, kShooterAngel);
        world.entities[angel].shots = 1;
        Walk();
        const auto draws = BlitsFrom(Kind::Heart);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].dx, c.drawnX);
        EXPECT_EQ(draws[0].dy, 100);
        EXPECT_EQ(LiveOfKind(Kind::Heart).empty(), c.removed);
        EXPECT_EQ(world.entities[angel].shots, c.removed ? 0 : 1);
        EXPECT_EQ(world.sprites[Kind::Heart].refs, c.removed ? 0 : 1);
        if (!c.removed) {
            EXPECT_EQ(world.entities[h].x, 640);
        }
    }
}

// The angel at its left limit fires at x = 48: 29 updates reach x = 628, the 30th goes to 648.
// Every update draws, alternating frames 0 and 1 of the strip from frame 0.
TEST_F(HeartTest, FromTheAngelsLeftLimitLeavesInItsThirtiethUpdate) {
    const int16_t h = SpawnHeart(game, 48, 310, kShooterAngel);
    world.entities[angel].shots = 1;
    const int32_t frameWidth = world.sprites[Kind::Heart].width / 2;
    for (int update = 1; update <= 30; ++update) {
        SCOPED_TRACE(update);
        Walk();
        const auto draws = BlitsFrom(Kind::Heart);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].dx, 48 + 20 * update);
        EXPECT_EQ(draws[0].sx, (update - 1) % 2 * 64);
        EXPECT_EQ(draws[0].sy, 0);
        EXPECT_EQ(draws[0].w, frameWidth);
        EXPECT_EQ(draws[0].h, world.sprites[Kind::Heart].height);
        EXPECT_EQ(draws[0].key, 1);
        if (update < 30) {
            ASSERT_EQ(world.entities[h].kind, Kind::Heart);
        }
    }
    EXPECT_TRUE(LiveOfKind(Kind::Heart).empty());
    EXPECT_EQ(world.entities[angel].shots, 0);
}

// A heart that stays on the screen runs out of time in its 50th update, drawn on it.
TEST_F(HeartTest, ExpiresInItsFiftiethUpdate) {
    const int16_t h = SpawnHeart(game, 100, 100, kShooterAngel);
    world.entities[h].vx = 0;
    world.entities[angel].shots = 1;
    for (int update = 1; update < 50; ++update) Walk();
    ASSERT_EQ(world.entities[h].kind, Kind::Heart);
    EXPECT_EQ(world.entities[h].tick, 49);
    Walk();
    EXPECT_EQ(BlitsFrom(Kind::Heart).size(), 1u);
    EXPECT_TRUE(LiveOfKind(Kind::Heart).empty());
    EXPECT_EQ(world.entities[angel].shots, 0);
}

// Beyond the bottom (or above the top) after a move, the vertical speed turns round.
TEST_F(HeartTest, BouncesOffTheBandAfterTheMove) {
    struct Case {
        int16_t y, vy;
        int16_t movedY, newVy;
    };
    for (const Case c : {Case{470, 15, 485, -15}, Case{470, 10, 480, 10}, Case{-40, -15, -55, 15},
                         Case{-40, -10, -50, -10}}) {
        SCOPED_TRACE(c.y * 100 + c.vy);
        BeginStageScene(game);
        angel = PlaceAngel(game, 0, 300);
        const int16_t h = SpawnHeart(game, 100, c.y, kShooterCompanion);
        world.entities[h].vy = c.vy;
        Walk();
        EXPECT_EQ(world.entities[h].y, c.movedY);
        EXPECT_EQ(world.entities[h].vy, c.newVy);
    }
}

// Every way a heart goes lowers the angel's count by exactly one when the angel fired it and
// leaves it alone when the companion did; each gives back its reference on slot 2.
TEST_F(HeartTest, RemovalKeepsTheShootersCountOnEveryPath) {
    struct Path {
        const char* name;
        std::function<void(int16_t shooter)> setUp;
    };
    const Path paths[] = {
        {"left the screen", [&](int16_t s) { SpawnHeart(game, 630, 100, s); }},
        {"expired",
         [&](int16_t s) {
             const int16_t h = SpawnHeart(game, 100, 100, s);
             world.entities[h].vx = 0;
             world.entities[h].tick = 49;
         }},
        {"taken by a minion",
         [&](int16_t s) {
             PlaceMinion(game, 300, 100);
             PlaceHeartHitting(game, 348, 148, s);
         }},
        {"taken by a transport",
         [&](int16_t s) {
             PlaceTransport(game, 300, 0);
             PlaceHeartHitting(game, 428, 128, s);
         }},
    };
    for (const Path& path : paths) {
        for (const int16_t shooter : {kShooterAngel, kShooterCompanion}) {
            SCOPED_TRACE(std::string(path.name) +
                         (shooter == kShooterAngel ? ", angel" : ", companion"));
            BeginStageScene(game);
            angel = PlaceAngel(game, 0, 300);
            SpawnHeart(game, 0, 460, kShooterAngel);  // a second heart that stays in flight
            path.setUp(shooter);
            world.entities[angel].shots = 3;
            ASSERT_EQ(LiveOfKind(Kind::Heart).size(), 2u);
            Walk();
            EXPECT_EQ(LiveOfKind(Kind::Heart).size(), 1u);
            EXPECT_EQ(world.entities[angel].shots, shooter == kShooterAngel ? 2 : 3);
            EXPECT_EQ(world.sprites[Kind::Heart].refs, 1);
        }
    }
}

}  // namespace
