// The companion: the summon, the arrival, the fight against enemy shots and the fall.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/world.h"
#include "presentation/message.h"
#include "presentation/sprites.h"
#include "stage/angel.h"
#include "stage/companion.h"
#include "support/game_fixture.h"
#include "support/stage_scene.h"

namespace {

class CompanionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BeginStageScene(game, 100, 50);
        angel = PlaceAngel(game, 300, 300);
    }
    // A companion already fighting at (x, y) that has cleared `hits` shots.
    int16_t FightingCompanion(int16_t x, int16_t y, int16_t hits) {
        const int16_t c = SpawnCompanion(game, x, y);
        world.entities[c].phase = 1;
        world.entities[c].hits = hits;
        ReleaseSprite(game, kMessageSlot);  // the greeting has gone by now
        return c;
    }
    // A still enemy shot on the companion's collision centre as it stands now.
    int16_t ShotOn(int16_t c, int16_t kind) {
        const int16_t x = static_cast<int16_t>(world.entities[c].x + 48);
        const int16_t y = static_cast<int16_t>(world.entities[c].y + 48);
        return kind == Kind::Cannonball ? PlaceCannonball(game, x, y) : PlaceBullet(game, x, y);
    }
    int16_t angel = kNone;
};

TEST_F(CompanionTest, SummonedOnlyAboveTwentyLovers) {
    struct Case {
        int16_t count;
        bool fullPool;
        bool comes;
        int16_t countAfter;
    };
    for (const Case c :
         {Case{20, false, false, 20}, Case{21, false, true, -100}, Case{21, true, false, -100}}) {
        SCOPED_TRACE(std::to_string(c.count) + (c.fullPool ? " full pool" : ""));
        BeginStageScene(game, 100, 50);
        angel = PlaceAngel(game, 300, 300);
        if (c.fullPool) FillPool(world);
        world.loveCount = c.count;
        SummonCompanion(game);
        EXPECT_EQ(world.loveCount, c.countAfter);
        const auto companions = LiveOfKind(Kind::Companion);
        ASSERT_EQ(companions.size(), c.comes ? 1u : 0u);
        EXPECT_EQ(world.sprites[Kind::Companion].refs, c.comes ? 1 : 0);
        EXPECT_EQ(world.sprites[kMessageSlot].refs, c.comes ? 1 : 0);  // the greeting
        EXPECT_EQ(world.entities[world.messageIndex].x, 100);          // shown where the board is
        EXPECT_EQ(world.entities[world.messageIndex].y, 50);
        if (c.comes) {
            EXPECT_EQ(world.entities[companions[0]].x, -60);
            EXPECT_EQ(world.entities[companions[0]].y, 200);
        }
    }
}

// From x = -60 it reaches 110 in its 17th update, which is drawn there, takes the greeting
// away and starts the fight; the arrival draws no random number.
TEST_F(CompanionTest, ArrivesAtOneHundredAndTenInItsSeventeenthUpdate) {
    world.loveCount = 21;
    SummonCompanion(game);
    const int16_t c = LiveOfKind(Kind::Companion).at(0);
    const int64_t before = RandomDrawn(world);
    for (int update = 1; update <= 16; ++update) {
        Walk();
        ASSERT_EQ(world.entities[c].phase, 0) << update;
        ASSERT_EQ(BlitsFrom(Kind::Companion).size(), 1u);
        EXPECT_EQ(BlitsFrom(Kind::Companion)[0].dx, -60 + 10 * update);
        EXPECT_EQ(BlitsFrom(Kind::Companion)[0].sx, (update - 1) % 2 * 96);
        EXPECT_EQ(world.sprites[kMessageSlot].refs, 1);
    }
    EXPECT_EQ(RandomDrawn(world), before);
    Walk();
    EXPECT_EQ(world.entities[c].phase, 1);
    ASSERT_EQ(BlitsFrom(Kind::Companion).size(), 1u);
    EXPECT_EQ(BlitsFrom(Kind::Companion)[0].dx, 110);
    EXPECT_EQ(BlitsFrom(Kind::Companion)[0].dy, 200);
    EXPECT_EQ(BlitsFrom(Kind::Companion)[0].w, 96);
    EXPECT_EQ(world.sprites[kMessageSlot].refs, 0);
}

// The fight wanders in steps of 15 and never leaves 0..384 x 0..352, even pressed against an
// edge.
TEST_F(CompanionTest, FightStaysOnTheScreen) {
    for (const auto& corner : {std::pair<int16_t, int16_t>{0, 0}, {384, 352}, {384, 0}, {0, 352}}) {
        BeginStageScene(game);
        angel = PlaceAngel(game, 300, 300);
        const int16_t c = FightingCompanion(corner.first, corner.second, 0);
        for (int update = 0; update < 300; ++update) {
            Walk();
            ASSERT_GE(world.entities[c].x, 0);
            ASSERT_LE(world.entities[c].x, 384);
            ASSERT_GE(world.entities[c].y, 0);
            ASSERT_LE(world.entities[c].y, 352);
        }
    }
}

// One shot is cleared per update, a cannonball leaving a big smoke and a bullet a smoke at the
// shot's position; the shot's picture reference is kept. The 11th, not the 10th, ends the fight
// with the farewell; the fall starts in the next frame.
TEST_F(CompanionTest, TheEleventhClearedShotEndsTheFight) {
    const int16_t c = FightingCompanion(200, 100, 0);
    const int16_t first = ShotOn(c, Kind::Cannonball);
    const int16_t second = ShotOn(c, Kind::Bullet);
    const int16_t fx = world.entities[first].x, fy = world.entities[first].y;
    Walk();
    EXPECT_EQ(world.entities[c].hits, 1);
    EXPECT_NE(world.entities[first].kind, Kind::Cannonball);
    EXPECT_EQ(world.entities[second].kind, Kind::Bullet);  // left for the next update
    ASSERT_EQ(LiveOfKind(Kind::BigSmoke).size(), 1u);
    EXPECT_EQ(world.entities[LiveOfKind(Kind::BigSmoke)[0]].x, fx);
    EXPECT_EQ(world.entities[LiveOfKind(Kind::BigSmoke)[0]].y, fy);
    EXPECT_EQ(world.sprites[Kind::Cannonball].refs, 1);
    EXPECT_TRUE(LiveOfKind(Kind::Smoke).empty());

    for (int16_t cleared = 2; cleared <= 10; ++cleared) {
        SCOPED_TRACE(cleared);
        if (cleared == 2) {
            // The bullet left over stays where it is; put it on the companion as it stands now.
            world.entities[second].x = static_cast<int16_t>(world.entities[c].x + 48);
            world.entities[second].y = static_cast<int16_t>(world.entities[c].y + 48);
        } else {
            ShotOn(c, Kind::Bullet);
        }
        Walk();
        EXPECT_EQ(world.entities[c].hits, cleared);
        EXPECT_EQ(world.entities[c].phase, 1);
        EXPECT_EQ(LiveOfKindWithTick(world, Kind::Smoke, 1).size(), 1u);
    }
    EXPECT_EQ(world.sprites[kMessageSlot].refs, 0);
    EXPECT_EQ(world.sprites[Kind::Bullet].refs, 9);
    ShotOn(c, Kind::Bullet);
    Walk();
    EXPECT_EQ(world.entities[c].hits, 11);
    EXPECT_EQ(world.entities[c].phase, 2);
    EXPECT_EQ(world.sprites[kMessageSlot].refs, 1);  // the farewell
    const int16_t x = world.entities[c].x, y = world.entities[c].y;
    Walk();
    EXPECT_EQ(world.entities[c].x, x);
    EXPECT_EQ(world.entities[c].y, y + 5);
}

// A fight that ends after the angel was struck shows no farewell and the fall brings no tears;
// with the angel alive the fall makes it weep at (x + 78, y + 54). Either way one number is drawn
// for the tears on every falling update.
TEST_F(CompanionTest, TearsAndFarewellOnlyWhileTheAngelLives) {
    for (const bool angelAlive : {true, false}) {
        SCOPED_TRACE(angelAlive ? "angel alive" : "angel struck");
        BeginStageScene(game);
        angel = PlaceAngel(game, 300, 300);
        if (!angelAlive) {
            world.entities[angel].phase = kAngelDying;
            world.entities[angel].radius = 0;
            world.entities[angel].tick = 100;  // past its sparkles: one number per dying update
        }
        const int16_t c = FightingCompanion(200, 100, 10);
        ShotOn(c, Kind::Bullet);
        Walk();
        ASSERT_EQ(world.entities[c].phase, 2);
        EXPECT_EQ(world.sprites[kMessageSlot].refs, angelAlive ? 1 : 0);
        int tears = 0;
        while (world.entities[c].kind == Kind::Companion) {
            const int64_t before = RandomDrawn(world);
            Walk();
            const int64_t drawn = RandomDrawn(world) - before - (angelAlive ? 0 : 1);
            EXPECT_TRUE(drawn == 2 || drawn == 4) << drawn;
            for (int16_t t : LiveOfKindWithTick(world, Kind::Tear, 1)) {
                ++tears;
                EXPECT_EQ(world.entities[t].x, 378);
                // A tear has not fallen yet on its first update.
                EXPECT_EQ(world.entities[t].y, 354);
            }
        }
        if (angelAlive) {
            EXPECT_GT(tears, 0);
        } else {
            EXPECT_EQ(tears, 0);
        }
    }
}

// Falling from y = 352 it is removed in its 26th falling update (y = 482), taking the farewell
// off the board; its own reference on its picture is kept.
TEST_F(CompanionTest, LeavesBelowTheScreen) {
    struct Case {
        int16_t fromY;
        int updates;
    };
    for (const Case k : {Case{352, 26}, Case{0, 97}}) {
        SCOPED_TRACE(k.fromY);
        BeginStageScene(game);
        angel = PlaceAngel(game, 300, 300);
        const int16_t c =
            SpawnCompanion(game, 200, k.fromY);  // the greeting stands for the farewell
        world.entities[c].phase = 2;
        for (int update = 1; update < k.updates; ++update) Walk();
        ASSERT_EQ(world.entities[c].kind, Kind::Companion);
        EXPECT_EQ(world.sprites[kMessageSlot].refs, 1);
        Walk();
        ASSERT_EQ(BlitsFrom(Kind::Companion).size(), 1u);
        EXPECT_EQ(BlitsFrom(Kind::Companion)[0].dy, k.fromY + 5 * (k.updates - 1));
        EXPECT_TRUE(LiveOfKind(Kind::Companion).empty());
        EXPECT_EQ(world.sprites[kMessageSlot].refs, 0);
        EXPECT_EQ(world.sprites[Kind::Companion].refs, 1);
    }
}

// A long fight winds its animation counter back by whole cycles: the frames keep alternating.
TEST_F(CompanionTest, AnimationSurvivesALongFight) {
    const int16_t c = FightingCompanion(200, 100, 0);
    world.entities[c].tick = 29997;
    int previous = 0;  // the frame of tick 29996
    for (int update = 0; update < 8; ++update) {
        Walk();
        const auto draws = BlitsFrom(Kind::Companion);
        ASSERT_EQ(draws.size(), 1u);
        const int frame = draws[0].sx / 96;
        EXPECT_EQ(frame, 1 - previous);
        previous = frame;
        EXPECT_GT(world.entities[c].tick, 0);
    }
}

}  // namespace
