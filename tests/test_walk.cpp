// The walk over the display list with real kinds: which spawned entities are handled in the
// same frame and which first in the next, and how the walk goes on past an entity that removed
// another entity and then itself.

#include <gtest/gtest.h>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/world.h"
#include "platform/controls.h"
#include "support/game_fixture.h"
#include "support/stage_scene.h"

namespace {

class WalkTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BeginStageScene(game);
    }
};

TEST_F(WalkTest, AHeartFiredByTheAngelFirstMovesInTheNextFrame) {
    PlaceAngel(game, 100, 100);
    Walk(kKeyShift);
    const std::vector<int16_t> hearts = LiveOfKind(Kind::Heart);
    ASSERT_EQ(hearts.size(), 1u);
    EXPECT_EQ(world.entities[hearts[0]].x, 148);  // where it was spawned: not moved yet
    EXPECT_EQ(world.entities[hearts[0]].tick, 0);
    EXPECT_TRUE(BlitsFrom(Kind::Heart).empty());
    Walk();
    EXPECT_EQ(world.entities[hearts[0]].x, 168);
    EXPECT_EQ(BlitsFrom(Kind::Heart).size(), 1u);
}

TEST_F(WalkTest, ACompanionSummonedByTheAngelIsHandledInTheSameFrameAfterIt) {
    PlaceAngel(game, 100, 100);
    world.loveCount = 21;
    Walk();
    const std::vector<int16_t> companions = LiveOfKind(Kind::Companion);
    ASSERT_EQ(companions.size(), 1u);
    EXPECT_EQ(world.entities[companions[0]].x, -50);  // spawned at -60, already one step in
    EXPECT_EQ(world.entities[companions[0]].tick, 1);
    EXPECT_EQ(world.loveCount, -100);
}

TEST_F(WalkTest, AfterAMinionTakesAHeartAndGoesTheWalkGoesOnWithWhatFollowedIt) {
    PlaceAngel(game, 0, 300);
    const int16_t struck = PlaceMinion(game, 300, 100);
    const int16_t next = PlaceMinion(game, 300, 300);  // spawned after: follows it in layer 4
    const int16_t heart = PlaceHeartHitting(game, 348, 148, 0);
    world.entities[world.focusIndex].shots = 1;
    Walk();
    EXPECT_EQ(world.entities[struck].kind, Kind::Free);
    EXPECT_EQ(world.entities[heart].kind, Kind::Free);
    EXPECT_EQ(world.entities[world.focusIndex].shots, 0);
    EXPECT_EQ(world.entities[next].kind, Kind::Minion);
    EXPECT_EQ(world.entities[next].tick, 1) << "the minion after the struck one was still handled";
    EXPECT_EQ(world.score, 1);
    ASSERT_EQ(LiveOfKind(Kind::Lover).size(), 1u);
    EXPECT_EQ(world.entities[LiveOfKind(Kind::Lover)[0]].tick, 0)
        << "a lover (layer 3) waits a frame";
}

}  // namespace
