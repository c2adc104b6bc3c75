// The numeric conventions, collision circles and aiming.

#include <gtest/gtest.h>

#include "core/collision.h"
#include "core/entity.h"
#include "core/world.h"
#include "core/kinds.h"
#include "core/numeric.h"
#include "core/random.h"

namespace {

// Checks the numeric helpers against tables of inputs and expected results, then the collision
// queries against circles placed by hand. The plain tests need no game state beyond a random
// generator seeded on the spot. The collision tests work on a world of their own, emptied before
// each test, and name circles by the entity index that spawning returns. Several cases sit on a
// boundary, such as a tie in rounding or circles that just touch, where a small change in the
// arithmetic would show.
TEST(Numeric, RoundingIsHalfToEven) {
    const struct {
        double value;
        int32_t rounded;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {-0.5, 0}, {119.5, 120},
                 {2.4999, 2}, {-3.5, -4}, {7.0, 7}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST(Numeric, ModTakesTheSignOfTheDividend) {
    EXPECT_EQ(Mod(-7, 3), -1);
    EXPECT_EQ(Mod(7, 3), 1);
    // The remainder of an odd negative number is -1, so a test for oddness that compares with 1
    // would miss it.
    EXPECT_EQ(Mod(-1, 2), -1);
    EXPECT_EQ(Mod(1 + 2, 2), 1);
}

TEST(Numeric, RandomIntegersStayInTheirRange) {
    RandomState random{};
    SeedRandom(random, 99);
    int low = 100, high = -100;
    for (int n = 0; n < 20000; ++n) {
        // The draw is 0 to 9, so v runs from -5 to 4. With 20000 draws from a fixed seed both ends
        // turn up, and the result is the same on every run.
        const int v = RandomBelow(random, 10) - 5;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_EQ(low, -5);
    EXPECT_EQ(high, 4);
    // Each RandomBelow call above counts as one draw. The count is read before the OneIn calls, so
    // they cannot affect it.
    EXPECT_EQ(random.drawn, 20000);
    EXPECT_TRUE(OneIn(random, 1));
    // One in 0 is accepted and is as certain as one in 1.
    EXPECT_TRUE(OneIn(random, 0));
}

TEST(Numeric, AngleToExamples) {
    const struct {
        float dx, dy;
        int16_t degrees;
    } cases[] = {{1, 0, 0},     {0, 5, 90},      {-1, 0, 180},    {0, -5, 270},   {3, 3, 45},
                 {-3, 3, 135},  {-3, -3, 225},   {3, -3, 315},    {100, 1, 1},    {100, -1, 359},
                 {-100, 1, 179}, {-100, -1, 181}, {0, 0, 90}};
    // Degrees grow from the right towards positive y and stay within 0 to 359. The slope 1 in 100
    // is about 0.57 degrees, which rounds to 1, or to 359 when dy is negative. A zero vector gives
    // 90.
    for (const auto& c : cases) EXPECT_EQ(AngleTo(c.dx, c.dy), c.degrees) << c.dx << "," << c.dy;
}

TEST(Numeric, AimVelocityExamples) {
    const struct {
        int32_t fromX, fromY, toX, toY, offset, speed;
        int16_t vx, vy;
    } cases[] = {
        {0, 0, 100, 0, 0, 15, 15, 0},      // straight right
        {0, 0, -50, 50, 0, 15, -11, 11},   // down-left at 45 degrees
        {0, 0, 0, -30, 0, 14, 0, -14},     // straight up
        {0, 0, -80, 0, 20, 50, -47, -17},  // straight left turned by +20 (200 degrees)
    };
    for (const auto& c : cases) {
        // In the last case 50 * cos 200 is about -46.98 and 50 * sin 200 about -17.1, hence -47
        // and -17: the parts are rounded, not cut.
        const Velocity v = AimVelocity(c.fromX, c.fromY, c.toX, c.toY, c.offset, c.speed);
        EXPECT_EQ(v.vx, c.vx);
        EXPECT_EQ(v.vy, c.vy);
    }
}

TEST(Numeric, DistanceSquaredIsExact) {
    EXPECT_EQ(DistanceSquared(0, 0, 79, 0), 6241);
    EXPECT_EQ(DistanceSquared(10, 20, 58, 84), 48 * 48 + 64 * 64);
    // 600 squared does not fit in 16 bits, so the result must be wider than the coordinates an
    // entity holds.
    EXPECT_EQ(DistanceSquared(-300, 0, 300, 0), 360000);
}

class CollisionTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEntities(world); }
    World world{};
    // All circles get the same hit offset, so it cancels out between any two and the distance is
    // simply that of their x and y.
    int16_t Circle(int16_t kind, int16_t layer, int16_t x, int16_t y, int16_t radius, int16_t group) {
        const int16_t i = SpawnEntity(world, kind, layer);
        Entity& e = world.entities[i];
        e.x = x;
        e.y = y;
        e.hitX = 10;
        e.hitY = -5;
        e.radius = radius;
        e.group = group;
        return i;
    }
};

TEST_F(CollisionTest, TouchingCirclesDoNotCollideOnePixelCloserTheyDo) {
    const int16_t a = Circle(Kind::Minion, 4, 0, 0, 16, 2);
    const int16_t b = Circle(Kind::Heart, 2, 36, 0, 20, 1);  // centres 36 apart, radii sum 36
    EXPECT_EQ(Collides(world, a, b), 0);
    world.entities[b].x = 35;
    EXPECT_EQ(Collides(world, a, b), 1);
    EXPECT_EQ(Collides(world, b, a), 1);
}

TEST_F(CollisionTest, RadiusZeroCollidesWithNothing) {
    const int16_t a = Circle(Kind::Angel, 4, 0, 0, 0, 0);
    const int16_t b = Circle(Kind::Bullet, 6, 0, 0, 5, 3);
    EXPECT_EQ(Collides(world, a, b), 0);
    EXPECT_EQ(Collides(world, b, a), 0);
}

TEST_F(CollisionTest, FindColliderReturnsTheFirstOfTheGroupInListOrder) {
    const int16_t minion = Circle(Kind::Minion, 4, 100, 100, 16, 2);
    Circle(Kind::Bullet, 6, 100, 100, 5, 3);                        // another group
    const int16_t older = Circle(Kind::Heart, 2, 110, 100, 16, 1);   // spawned first
    const int16_t newer = Circle(Kind::Heart, 2, 100, 100, 16, 1);
    Circle(Kind::Heart, 2, 400, 400, 16, 1);                         // far away
    EXPECT_EQ(FindCollider(world, minion, 1), older);
    world.entities[older].radius = 0;
    EXPECT_EQ(FindCollider(world, minion, 1), newer);
    EXPECT_EQ(FindCollider(world, minion, 4), kNone);
    world.entities[minion].radius = 0;  // a searcher of radius 0 finds nothing
    EXPECT_EQ(FindCollider(world, minion, 1), kNone);
}

}  // namespace
