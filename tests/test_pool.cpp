// The pool and the display list: spawning, removing, layer tails and reuse.

#include <gtest/gtest.h>

#include <vector>

#include "core/entity.h"
#include "core/world.h"
#include "core/kinds.h"
#include "game/frame.h"
#include "presentation/frame_list.h"

namespace {

// Walks the display list through the next links and returns the entity indices in drawing order.
// The head entry itself is skipped, so a list holding nothing but its head gives an empty vector.
std::vector<int16_t> ListOrder(const World& world) {
    std::vector<int16_t> order;
    for (int16_t i = world.entities[world.listHead].next; i != kNone; i = world.entities[i].next) {
        order.push_back(i);
    }
    return order;
}

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEntities(world); }
    World world{};
};

// After a reset, entries 1 to 180 are chained in ascending order and kind 0 marks them as free.
// Entry 0 stays outside the free stack with nothing after it, and every layer's tail points at it.
TEST_F(PoolTest, ResetPutsEveryEntryOnTheFreeStackInOrder) {
    EXPECT_EQ(world.freeHead, 1);
    EXPECT_EQ(world.entities[0].next, kNone);
    int16_t count = 0;
    for (int16_t i = world.freeHead; i != kNone; i = world.entities[i].next) {
        EXPECT_EQ(i, count + 1);
        EXPECT_EQ(world.entities[i].kind, 0);
        ++count;
    }
    EXPECT_EQ(count, 180);
    for (int16_t tail : world.layerTail) EXPECT_EQ(tail, 0);
}

TEST_F(PoolTest, FullPoolRefusesAndChangesNothingUntilOneIsRemoved) {
    // Uses up all 180 free entries; the assertion stops the test at once if the pool runs out
    // early.
    for (int n = 0; n < 180; ++n) ASSERT_NE(SpawnEntity(world, Kind::Smoke, 5), kNone);
    const std::vector<int16_t> before = ListOrder(world);
    EXPECT_EQ(SpawnEntity(world, Kind::Smoke, 5), kNone);
    EXPECT_EQ(ListOrder(world), before);
    EXPECT_EQ(world.freeHead, kNone);
    // The free stack is empty here, so 77 becomes its only entry and the next spawn must return
    // it, whatever its kind or layer.
    RemoveEntity(world, 77);
    EXPECT_EQ(SpawnEntity(world, Kind::Bullet, 6), 77);
}

// On a fresh pool a, b and c are 1, 2 and 3. Freeing 1 and then 3 leaves 3 on top of 1, so the
// next spawns give 3 and then 1. The list reads 2, 3, 1: within a layer the order is that of
// spawning, not of index.
TEST_F(PoolTest, RemovedEntriesAreReusedLastInFirstOut) {
    const int16_t a = SpawnEntity(world, Kind::Smoke, 5);
    const int16_t b = SpawnEntity(world, Kind::Smoke, 5);
    const int16_t c = SpawnEntity(world, Kind::Smoke, 5);
    RemoveEntity(world, a);
    RemoveEntity(world, c);
    EXPECT_EQ(SpawnEntity(world, Kind::Smoke, 5), c);
    EXPECT_EQ(SpawnEntity(world, Kind::Smoke, 5), a);
    EXPECT_EQ(ListOrder(world), (std::vector<int16_t>{b, c, a}));
}

TEST_F(PoolTest, ListIsOrderedByLayerThenSpawnOrder) {
    // Spawned out of layer order; an empty layer (3) between non-empty ones (2 and 6).
    const int16_t six = SpawnEntity(world, Kind::Bullet, 6);
    const int16_t two = SpawnEntity(world, Kind::Heart, 2);
    const int16_t zero = SpawnEntity(world, Kind::StageScript, 0);
    const int16_t twoLater = SpawnEntity(world, Kind::Heart, 2);
    EXPECT_EQ(ListOrder(world), (std::vector<int16_t>{zero, two, twoLater, six}));
    // An empty layer's tail holds the last entity of the nearest filled layer below it, so an
    // insertion can go straight after its own layer's tail without searching.
    EXPECT_EQ(world.layerTail[3], twoLater);
    EXPECT_EQ(world.layerTail[5], twoLater);
    // Into the empty layer: after the last of layer 2, before layer 6; the tails of the empty
    // layers above that shared the old tail move with it, layer 6's does not.
    const int16_t three = SpawnEntity(world, Kind::Lover, 3);
    EXPECT_EQ(ListOrder(world), (std::vector<int16_t>{zero, two, twoLater, three, six}));
    EXPECT_EQ(world.layerTail[2], twoLater);
    EXPECT_EQ(world.layerTail[3], three);
    EXPECT_EQ(world.layerTail[4], three);
    EXPECT_EQ(world.layerTail[5], three);
    EXPECT_EQ(world.layerTail[6], six);
    EXPECT_EQ(world.layerTail[8], six);
}

// RemoveEntity returns the entry that stood before the removed one. Each tail that named the
// removed entity must fall back to that predecessor, or a later spawn would be linked behind a
// freed entry.
TEST_F(PoolTest, RemovingALayersLastEntityMovesTheTailsBack) {
    const int16_t two = SpawnEntity(world, Kind::Heart, 2);
    const int16_t three = SpawnEntity(world, Kind::Lover, 3);
    const int16_t six = SpawnEntity(world, Kind::Bullet, 6);
    EXPECT_EQ(RemoveEntity(world, three), two);
    EXPECT_EQ(world.layerTail[3], two);
    EXPECT_EQ(world.layerTail[4], two);
    EXPECT_EQ(world.layerTail[5], two);
    EXPECT_EQ(world.layerTail[6], six);
    EXPECT_EQ(ListOrder(world), (std::vector<int16_t>{two, six}));
    EXPECT_EQ(RemoveEntity(world, six), two);
    // Layers 0 and 1 are left out because nothing was spawned at or below them, so their tails
    // still name entry 0.
    for (int l = 2; l < kLayerCount; ++l) EXPECT_EQ(world.layerTail[l], two);
    EXPECT_EQ(RemoveEntity(world, two), 0);
    for (int16_t tail : world.layerTail) EXPECT_EQ(tail, 0);
}

TEST_F(PoolTest, RemovingWhatIsNotListedChangesNothing) {
    const int16_t a = SpawnEntity(world, Kind::Heart, 2);
    // Passing kNone returns the list head, while an index that is not in the list returns kNone.
    EXPECT_EQ(RemoveEntity(world, kNone), world.listHead);
    EXPECT_EQ(RemoveEntity(world, a), 0);
    // The top of the free stack is now a itself. Pushing it a second time would link it to itself,
    // and the stack would hand out the same entry for ever.
    const int16_t freeTop = world.freeHead;
    EXPECT_EQ(RemoveEntity(world, a), kNone);  // already free
    EXPECT_EQ(RemoveEntity(world, 150), kNone);
    EXPECT_EQ(world.freeHead, freeTop);
}

// Fields other than kind and next survive both removal and respawn, so whoever spawns an entity
// must set each field it relies on.
TEST_F(PoolTest, SpawnSetsOnlyKindAndNext) {
    const int16_t a = SpawnEntity(world, Kind::Smoke, 5);
    world.entities[a].x = 123;
    world.entities[a].radius = 9;
    world.entities[a].shots = -4;
    RemoveEntity(world, a);
    const int16_t b = SpawnEntity(world, Kind::Heart, 2);
    // Without the same entry coming back, the checks below would be reading one that was never
    // written.
    ASSERT_EQ(b, a);
    EXPECT_EQ(world.entities[b].kind, Kind::Heart);
    EXPECT_EQ(world.entities[b].x, 123);
    EXPECT_EQ(world.entities[b].radius, 9);
    EXPECT_EQ(world.entities[b].shots, -4);
}

TEST(KindTable, EveryKindHasAName) {
    // Starts at 1 because kind 0 is what free entries hold.
    for (int16_t k = 1; k < kKindCount; ++k) {
        EXPECT_TRUE(IsKnownKind(k));
        EXPECT_STRNE(KindName(k), "?");
    }
    EXPECT_STREQ(KindName(Kind::Companion), "Companion");
    EXPECT_FALSE(IsKnownKind(kKindCount));
    EXPECT_FALSE(IsKnownKind(-1));
}

TEST(KindTableDeathTest, AKindWithNoHandlerStopsTheProgram) {
    static World world{};
    static FrameList list{};
    Game game{world, list};
    ResetEntities(world);
    const int16_t i = SpawnEntity(world, Kind::Smoke, 5);
    // The kind is overwritten after spawning so that the update meets a number with no handler.
    // The death assertion runs the update in a child process and matches the text against its
    // error output, so the test program itself goes on.
    world.entities[i].kind = 31;
    EXPECT_DEATH(UpdateEntities(game), "kind 31, which has no handler");
}

}  // namespace
