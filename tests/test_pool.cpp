// The pool and the display list: spawning, removing, layer tails and reuse.

#include <gtest/gtest.h>

#include <vector>

#include "entities/entity.h"
#include "entities/world.h"
#include "entities/kinds.h"
#include "game/frame.h"

namespace {

std::vector<int16_t> ListOrder() {
    std::vector<int16_t> order;
    for (int16_t i = entities[listHead].next; i != kNone; i = entities[i].next) order.push_back(i);
    return order;
}

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEntities(theWorld); }
};

TEST_F(PoolTest, ResetPutsEveryEntryOnTheFreeStackInOrder) {
    EXPECT_EQ(freeHead, 1);
    EXPECT_EQ(entities[0].next, kNone);
    int16_t count = 0;
    for (int16_t i = freeHead; i != kNone; i = entities[i].next) {
        EXPECT_EQ(i, count + 1);
        EXPECT_EQ(entities[i].kind, 0);
        ++count;
    }
    EXPECT_EQ(count, 180);
    for (int16_t tail : layerTail) EXPECT_EQ(tail, 0);
}

TEST_F(PoolTest, FullPoolRefusesAndChangesNothingUntilOneIsRemoved) {
    for (int n = 0; n < 180; ++n) ASSERT_NE(SpawnEntity(theWorld, Kind::Smoke, 5), kNone);
    const std::vector<int16_t> before = ListOrder();
    EXPECT_EQ(SpawnEntity(theWorld, Kind::Smoke, 5), kNone);
    EXPECT_EQ(ListOrder(), before);
    EXPECT_EQ(freeHead, kNone);
    RemoveEntity(theWorld, 77);
    EXPECT_EQ(SpawnEntity(theWorld, Kind::Bullet, 6), 77);
}

TEST_F(PoolTest, RemovedEntriesAreReusedLastInFirstOut) {
    const int16_t a = SpawnEntity(theWorld, Kind::Smoke, 5);
    const int16_t b = SpawnEntity(theWorld, Kind::Smoke, 5);
    const int16_t c = SpawnEntity(theWorld, Kind::Smoke, 5);
    RemoveEntity(theWorld, a);
    RemoveEntity(theWorld, c);
    EXPECT_EQ(SpawnEntity(theWorld, Kind::Smoke, 5), c);
    EXPECT_EQ(SpawnEntity(theWorld, Kind::Smoke, 5), a);
    EXPECT_EQ(ListOrder(), (std::vector<int16_t>{b, c, a}));
}

TEST_F(PoolTest, ListIsOrderedByLayerThenSpawnOrder) {
    // Spawned out of layer order; an empty layer (3) between non-empty ones (2 and 6).
    const int16_t six = SpawnEntity(theWorld, Kind::Bullet, 6);
    const int16_t two = SpawnEntity(theWorld, Kind::Heart, 2);
    const int16_t zero = SpawnEntity(theWorld, Kind::StageScript, 0);
    const int16_t twoLater = SpawnEntity(theWorld, Kind::Heart, 2);
    EXPECT_EQ(ListOrder(), (std::vector<int16_t>{zero, two, twoLater, six}));
    EXPECT_EQ(layerTail[3], twoLater);
    EXPECT_EQ(layerTail[5], twoLater);
    // Into the empty layer: after the last of layer 2, before layer 6; the tails of the empty
    // layers above that shared the old tail move with it, layer 6's does not.
    const int16_t three = SpawnEntity(theWorld, Kind::Lover, 3);
    EXPECT_EQ(ListOrder(), (std::vector<int16_t>{zero, two, twoLater, three, six}));
    EXPECT_EQ(layerTail[2], twoLater);
    EXPECT_EQ(layerTail[3], three);
    EXPECT_EQ(layerTail[4], three);
    EXPECT_EQ(layerTail[5], three);
    EXPECT_EQ(layerTail[6], six);
    EXPECT_EQ(layerTail[8], six);
}

TEST_F(PoolTest, RemovingALayersLastEntityMovesTheTailsBack) {
    const int16_t two = SpawnEntity(theWorld, Kind::Heart, 2);
    const int16_t three = SpawnEntity(theWorld, Kind::Lover, 3);
    const int16_t six = SpawnEntity(theWorld, Kind::Bullet, 6);
    EXPECT_EQ(RemoveEntity(theWorld, three), two);
    EXPECT_EQ(layerTail[3], two);
    EXPECT_EQ(layerTail[4], two);
    EXPECT_EQ(layerTail[5], two);
    EXPECT_EQ(layerTail[6], six);
    EXPECT_EQ(ListOrder(), (std::vector<int16_t>{two, six}));
    EXPECT_EQ(RemoveEntity(theWorld, six), two);
    for (int l = 2; l < kLayerCount; ++l) EXPECT_EQ(layerTail[l], two);
    EXPECT_EQ(RemoveEntity(theWorld, two), 0);
    for (int16_t tail : layerTail) EXPECT_EQ(tail, 0);
}

TEST_F(PoolTest, RemovingWhatIsNotListedChangesNothing) {
    const int16_t a = SpawnEntity(theWorld, Kind::Heart, 2);
    EXPECT_EQ(RemoveEntity(theWorld, kNone), listHead);
    EXPECT_EQ(RemoveEntity(theWorld, a), 0);
    const int16_t freeTop = freeHead;
    EXPECT_EQ(RemoveEntity(theWorld, a), kNone);  // already free
    EXPECT_EQ(RemoveEntity(theWorld, 150), kNone);
    EXPECT_EQ(freeHead, freeTop);
}

TEST_F(PoolTest, SpawnSetsOnlyKindAndNext) {
    const int16_t a = SpawnEntity(theWorld, Kind::Smoke, 5);
    entities[a].x = 123;
    entities[a].radius = 9;
    entities[a].shots = -4;
    RemoveEntity(theWorld, a);
    const int16_t b = SpawnEntity(theWorld, Kind::Heart, 2);
    ASSERT_EQ(b, a);
    EXPECT_EQ(entities[b].kind, Kind::Heart);
    EXPECT_EQ(entities[b].x, 123);
    EXPECT_EQ(entities[b].radius, 9);
    EXPECT_EQ(entities[b].shots, -4);
}

TEST(KindTable, EveryKindHasAName) {
    for (int16_t k = 1; k < kKindCount; ++k) {
        EXPECT_TRUE(IsKnownKind(k));
        EXPECT_STRNE(KindName(k), "?");
    }
    EXPECT_STREQ(KindName(Kind::Companion), "Companion");
    EXPECT_FALSE(IsKnownKind(30));
    EXPECT_FALSE(IsKnownKind(-1));
}

TEST(KindTableDeathTest, AKindWithNoHandlerStopsTheProgram) {
    ResetEntities(theWorld);
    const int16_t i = SpawnEntity(theWorld, Kind::Smoke, 5);
    entities[i].kind = 31;
    EXPECT_DEATH(UpdateEntities(), "kind 31, which has no handler");
}

}  // namespace
