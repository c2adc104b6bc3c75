// Minions, transports, lovers and bullets.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/world.h"
#include "presentation/sprites.h"
#include "stage/angel.h"
#include "stage/enemies.h"
#include "support/game_fixture.h"
#include "support/stage_scene.h"

namespace {

class EnemiesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BeginStageScene(game);
        angel = PlaceAngel(game, 100, 100);
    }
    // Removes every live entity of the kind (without giving back references).
    void Clear(int16_t kind) {
        for (int16_t i : LiveOfKind(kind)) RemoveEntity(world, i);
    }
    int CountSounds(const std::string& name) const {
        int n = 0;
        for (const auto& s : Sounds()) n += s == name;
        return n;
    }
    int16_t angel = kNone;
};

int FloorTimes(double r, int n) { return static_cast<int>(std::floor(r * n)); }

// Squared distance from the spawn point to the angel's (x, y) below 6400 refuses the bullet
// before it takes an entry or a reference.
TEST_F(EnemiesTest, BulletRefusedWithinEightyPixelsOfTheAngel) {
    struct Case {
        int16_t dx, dy;
        bool fired;
    };
    for (const Case c : {Case{79, 0, false}, Case{80, 0, true}, Case{0, -79, false},
                         Case{0, -80, true}, Case{48, 64, true}, Case{47, 64, false}}) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        BeginStageScene(game);
        angel = PlaceAngel(game, 100, 100);
        const int16_t free = world.freeHead;
        const int16_t b =
            SpawnBullet(game, static_cast<int16_t>(100 + c.dx), static_cast<int16_t>(100 + c.dy));
        EXPECT_EQ(b != kNone, c.fired);
        EXPECT_EQ(world.sprites[Kind::Bullet].refs, c.fired ? 1 : 0);
        EXPECT_EQ(LiveOfKind(Kind::Bullet).size(), c.fired ? 1u : 0u);
        if (!c.fired) {
            EXPECT_EQ(world.freeHead, free);
        }
    }
}

// A bullet aims at the angel's collision centre at speed 15, a lover at its top-left corner at
// speed 14; neither steers afterwards.
TEST_F(EnemiesTest, BulletsAimAtTheCentreAndLoversAtTheCorner) {
    const int16_t b = SpawnBullet(game, 156, 400);  // straight below the centre (156, 156)
    ASSERT_NE(b, kNone);
    EXPECT_EQ(world.entities[b].vx, 0);
    EXPECT_EQ(world.entities[b].vy, -15);
    const int16_t l = SpawnLover(game, 100, 400);  // straight below the corner (100, 100)
    ASSERT_NE(l, kNone);
    EXPECT_EQ(world.entities[l].vx, 0);
    EXPECT_EQ(world.entities[l].vy, -14);
    world.entities[angel].x = 300;
    Walk();
    EXPECT_EQ(world.entities[b].vx, 0);
    EXPECT_EQ(world.entities[l].vx, 0);
}

TEST_F(EnemiesTest, BulletEndsAtItsSeventiethUpdateOffTheScreenOrOnTheAngel) {
    struct Case {
        const char* name;
        int16_t x, y, vx, vy, tick;
        bool removed, strikes;
    };
    const Case cases[] = {
        {"69th update on the angel", 156, 156, 0, 0, 68, true, true},
        {"70th update on the angel", 156, 156, 0, 0, 69, true, false},
        {"x 640 stays", 625, 400, 15, 0, 0, false, false},
        {"past x 640", 630, 400, 15, 0, 0, true, false},
        {"past y 480", 400, 470, 0, 15, 0, true, false},
        {"y -50 stays", 400, -35, 0, -15, 0, false, false},
        {"past x -50", -40, 400, -15, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeginStageScene(game);
        angel = PlaceAngel(game, 100, 100);
        const int16_t b = PlaceBullet(game, c.x, c.y, c.vx, c.vy);
        world.entities[b].tick = c.tick;
        Walk();
        ASSERT_EQ(BlitsFrom(Kind::Bullet).size(), 1u);  // drawn in its last update too
        EXPECT_EQ(BlitsFrom(Kind::Bullet)[0].dx, c.x + c.vx - 16);
        EXPECT_EQ(BlitsFrom(Kind::Bullet)[0].sx, c.tick % 2 * 32);
        EXPECT_EQ(LiveOfKind(Kind::Bullet).empty(), c.removed);
        EXPECT_EQ(world.entities[angel].latch, c.strikes ? 1 : 0);
        EXPECT_EQ(LiveOfKind(Kind::Smoke).size(), c.strikes ? 1u : 0u);
        EXPECT_EQ(world.sprites[Kind::Bullet].refs, 1);  // never given back
    }
}

// The firing chance of a minion and the dropping chance of a transport follow the difficulty:
// the first number each draws in its update decides, at 1 in 45/30/15 and 1 in 80/60/40.
TEST_F(EnemiesTest, ChancesFollowTheDifficulty) {
    struct Case {
        int16_t difficulty;
        int minionOdds, transportOdds;
    };
    for (const Case c : {Case{Difficulty::Easy, 45, 80}, Case{Difficulty::Normal, 30, 60},
                         Case{Difficulty::Hard, 15, 40}}) {
        SCOPED_TRACE(c.difficulty);
        world.difficulty = c.difficulty;
        for (const bool transport : {false, true}) {
            BeginStageScene(game);
            angel = PlaceAngel(game, 0, 0);
            const int16_t e =
                transport ? PlaceTransport(game, 300, 100) : PlaceMinion(game, 400, 300);
            const int odds = transport ? c.transportOdds : c.minionOdds;
            const int16_t spawnKind = transport ? Kind::Minion : Kind::Bullet;
            int spawned = 0;
            for (int update = 0; update < 3000; ++update) {
                world.entities[e].tick = 0;
                const bool expected = FloorTimes(PeekRandom(world), odds) == 0;
                Walk();
                const auto born = LiveOfKind(spawnKind);
                ASSERT_EQ(born.size(), expected ? 1u : 0u) << "update " << update;
                spawned += expected;
                Clear(spawnKind);
            }
            EXPECT_GT(spawned, 3000 / odds / 2);
        }
    }
}

// The 31st heart downs a transport: each heart plays the hit sound and leaves a sparkle, only
// the downing scores, and four lovers are let go around its middle with r1 (x) before r2 (y).
TEST_F(EnemiesTest, TransportFallsAtItsThirtyFirstHeart) {
    const int16_t t = PlaceTransport(game, 300, 100);
    int hitSounds = 0;
    for (int heart = 1; heart <= 30; ++heart) {
        SCOPED_TRACE(heart);
        PlaceHeartHitting(game, 428, 228, 1);
        Walk();
        hitSounds += CountSounds("ヒット.wav");
        ASSERT_EQ(world.entities[t].kind, Kind::Transport);
        EXPECT_EQ(world.entities[t].hits, heart);
        EXPECT_TRUE(LiveOfKind(Kind::Heart).empty());
        EXPECT_EQ(LiveOfKindWithTick(world, Kind::Sparkle, 1).size(), 1u);
        EXPECT_EQ(world.score, 0);
        Clear(Kind::Minion);  // a dropped minion would take the next heart
    }
    PlaceHeartHitting(game, 428, 228, 1);
    double r[11];
    for (int n = 0; n < 11; ++n) r[n] = PeekRandom(world, n);
    const int first = FloorTimes(r[0], 80) == 0 ? 3 : 1;  // a drop draws the minion's two numbers
    Walk();
    hitSounds += CountSounds("ヒット.wav");
    EXPECT_EQ(hitSounds, 31);
    EXPECT_EQ(world.score, 1);
    EXPECT_TRUE(LiveOfKind(Kind::Transport).empty());
    EXPECT_EQ(world.sprites[Kind::Transport].refs, 0);
    const auto lovers = LiveOfKind(Kind::Lover);
    ASSERT_EQ(lovers.size(), 4u);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(world.entities[lovers[n]].x, 400 + FloorTimes(r[first + 2 * n], 50));
        EXPECT_EQ(world.entities[lovers[n]].y, 200 + FloorTimes(r[first + 2 * n + 1], 50));
    }
}

// A transport drifts left without turning at the edges and leaves once x < -256, giving back
// its reference on slot 6; it bounces inside -50..300.
TEST_F(EnemiesTest, TransportLeavesAtTheLeftAndBouncesInItsBand) {
    const int16_t t = PlaceTransport(game, -250, 295, -5, 10);
    Walk();
    EXPECT_EQ(world.entities[t].x, -255);
    EXPECT_EQ(world.entities[t].y, 305);
    EXPECT_EQ(world.entities[t].vy, -10);
    EXPECT_EQ(world.sprites[Kind::Transport].refs, 1);
    Clear(Kind::Minion);
    Walk();
    ASSERT_EQ(BlitsFrom(Kind::Transport).size(), 1u);
    EXPECT_EQ(BlitsFrom(Kind::Transport)[0].dx, -260);
    EXPECT_EQ(BlitsFrom(Kind::Transport)[0].sx, world.sprites[Kind::Transport].width / 3);
    EXPECT_TRUE(LiveOfKind(Kind::Transport).empty());
    EXPECT_EQ(world.sprites[Kind::Transport].refs, 0);
}

// One heart touching two minions converts only the first in display-list order.
TEST_F(EnemiesTest, OneHeartConvertsOnlyTheFirstOfTwoMinions) {
    const int16_t first = PlaceMinion(game, 300, 200);
    const int16_t second = PlaceMinion(game, 300, 200);
    const int16_t h = PlaceHeartHitting(game, 348, 248, 0);
    world.entities[angel].shots = 1;
    const int16_t hx = static_cast<int16_t>(world.entities[h].x + 20 + 32);
    const int16_t hy = static_cast<int16_t>(world.entities[h].y + 32);
    Walk();
    EXPECT_NE(world.entities[first].kind, Kind::Minion);
    EXPECT_EQ(world.entities[second].kind, Kind::Minion);
    EXPECT_EQ(world.score, 1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ヒット.wav"});
    EXPECT_TRUE(LiveOfKind(Kind::Heart).empty());
    EXPECT_EQ(world.entities[angel].shots, 0);
    const auto lovers = LiveOfKind(Kind::Lover);
    ASSERT_EQ(lovers.size(), 1u);
    EXPECT_EQ(world.entities[lovers[0]].x, 300);
    EXPECT_EQ(world.entities[lovers[0]].y, 200);
    const auto sparkles = LiveOfKind(Kind::Sparkle);
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_EQ(world.entities[sparkles[0]].x, hx);
    EXPECT_EQ(world.entities[sparkles[0]].y, hy);
    EXPECT_EQ(world.sprites[Kind::Minion].refs, 2);  // a struck minion keeps its reference
}

// A minion that expires in the update a heart touches it goes without a point, a lover or a
// sound, and the heart flies on.
TEST_F(EnemiesTest, AMinionThatExpiresIsNotStruck) {
    struct Case {
        const char* name;
        int16_t x, vx, tick;
        bool struck;
    };
    const Case cases[] = {
        {"51st update", 300, 0, 50, false},
        {"passes x -50", -40, -20, 0, false},
        {"50th update", 300, 0, 49, true},
        {"x -50 stays", -30, -20, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeginStageScene(game);
        angel = PlaceAngel(game, 100, 300);
        const int16_t m = PlaceMinion(game, c.x, 100, c.vx, 0);
        world.entities[m].tick = c.tick;
        PlaceHeartHitting(game, static_cast<int16_t>(c.x + c.vx + 48), 148, 1);
        Walk();
        EXPECT_TRUE(LiveOfKind(Kind::Minion).empty());
        EXPECT_EQ(BlitsFrom(Kind::Minion).size(), 1u);
        EXPECT_EQ(world.score, c.struck ? 1 : 0);
        EXPECT_EQ(LiveOfKind(Kind::Lover).size(), c.struck ? 1u : 0u);
        EXPECT_EQ(LiveOfKind(Kind::Heart).size(), c.struck ? 0u : 1u);
        EXPECT_EQ(CountSounds("ヒット.wav"), c.struck ? 1 : 0);
    }
}

// Beyond x = 640 after its move a minion turns round; from 659 at -16 it alternates between
// 643 and 659 until its tick limit removes it in its 51st update.
TEST_F(EnemiesTest, MinionOscillatesAtTheRightEdge) {
    const int16_t m = PlaceMinion(game, 659, 200, -16, 0);
    for (int update = 1; update <= 51; ++update) {
        SCOPED_TRACE(update);
        Walk();
        ASSERT_EQ(BlitsFrom(Kind::Minion).size(), 1u);
        EXPECT_EQ(BlitsFrom(Kind::Minion)[0].dx, update % 2 == 1 ? 643 : 659);
        EXPECT_EQ(BlitsFrom(Kind::Minion)[0].sx, (update - 1) % 2 * 96);
        EXPECT_EQ(LiveOfKind(Kind::Minion).empty(), update == 51);
        Clear(Kind::Bullet);
    }
    (void)m;
}

// A minion bounces inside 0..400 vertically: the speed turns, the position is not corrected.
TEST_F(EnemiesTest, MinionBouncesInItsBandWithoutCorrection) {
    const int16_t m = PlaceMinion(game, 400, 395, -1, 10);
    Walk();
    EXPECT_EQ(world.entities[m].y, 405);
    EXPECT_EQ(world.entities[m].vy, -10);
    world.entities[m].y = 415;  // still outside after moving back: turns again
    Walk();
    EXPECT_EQ(world.entities[m].y, 405);
    EXPECT_EQ(world.entities[m].vy, 10);
    world.entities[m].y = 5;
    world.entities[m].vy = -10;
    Walk();
    EXPECT_EQ(world.entities[m].y, -5);
    EXPECT_EQ(world.entities[m].vy, 10);
    Walk();
    EXPECT_EQ(world.entities[m].y, 5);
    EXPECT_EQ(world.entities[m].vy, 10);
}

// A lover clears the first enemy shot it touches, one per update: a cannonball leaves a big
// smoke at the ball's position, a bullet a smoke; the shot keeps its reference and the lover
// flies on.
TEST_F(EnemiesTest, LoverClearsOneShotPerUpdate) {
    struct Case {
        const char* name;
        std::vector<int16_t> shots;
        int16_t smokeKind;
    };
    const Case cases[] = {
        {"cannonball", {Kind::Cannonball}, Kind::BigSmoke},
        {"bullet", {Kind::Bullet}, Kind::Smoke},
        {"two bullets", {Kind::Bullet, Kind::Bullet}, Kind::Smoke},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeginStageScene(game);
        angel = PlaceAngel(game, 0, 0);
        const int16_t l = PlaceLover(game, 300, 300);
        for (int16_t kind : c.shots) {
            const int16_t shot = kind == Kind::Cannonball ? PlaceCannonball(game, 340, 350)
                                                          : PlaceBullet(game, 340, 350);
            ASSERT_NE(shot, kNone);
        }
        Walk();
        EXPECT_EQ(world.entities[l].kind, Kind::Lover);
        EXPECT_EQ(LiveOfKind(Kind::Bullet).size() + LiveOfKind(Kind::Cannonball).size(),
                  c.shots.size() - 1);
        const auto smokes = LiveOfKind(c.smokeKind);
        ASSERT_EQ(smokes.size(), 1u);
        EXPECT_EQ(world.entities[smokes[0]].x, 340);
        EXPECT_EQ(world.entities[smokes[0]].y, 350);
        EXPECT_EQ(world.sprites[c.shots[0]].refs, static_cast<int16_t>(c.shots.size()));
        EXPECT_EQ(world.score, 0);
    }
}

// A lover that reaches the angel is caught: the hit sound, a point and one more lover counted.
// A lover that leaves the screen is simply gone; neither gives back its reference.
TEST_F(EnemiesTest, LoverIsCaughtByTheAngelOrLeaves) {
    const int16_t caught = PlaceLover(game, 120, 100, -14, 0);
    const int16_t gone = PlaceLover(game, -40, 400, -14, 0);
    Walk();
    EXPECT_NE(world.entities[caught].kind, Kind::Lover);
    EXPECT_NE(world.entities[gone].kind, Kind::Lover);
    EXPECT_EQ(world.score, 1);
    EXPECT_EQ(world.loveCount, 1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ヒット.wav"});
    EXPECT_EQ(world.sprites[Kind::Lover].refs, 2);
    EXPECT_EQ(BlitsFrom(Kind::Lover).size(), 2u);
}

}  // namespace
