// The battleship group: the ship, its turret, its captain and the cannonballs.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/collision.h"
#include "core/entity.h"
#include "core/kinds.h"
#include "core/numeric.h"
#include "core/random.h"
#include "core/world.h"
#include "presentation/draw.h"
#include "presentation/message.h"
#include "presentation/sprites.h"
#include "stage/angel.h"
#include "stage/battleship.h"
#include "stage/heart.h"
#include "support/game_fixture.h"

namespace {

// Seeds the stream so that its first draws satisfy the tests in order (lo <= r < hi each).
struct DrawRange {
    double lo;
    double hi;
};
// Tries seeds from 1 upwards and stops at the first whose draws all fall into their ranges. The
// chances multiply: one range 1/20 wide takes about 20 seeds, two of them about 400, so long lists
// of narrow ranges can exhaust the search.
uint64_t SeedWithFirstDraws(World& world, const std::vector<DrawRange>& ranges) {
    for (uint64_t seed = 1; seed < 2000000; ++seed) {
        SeedRandom(world.random, seed);
        bool ok = true;
        for (const DrawRange& range : ranges) {
            const double r = Random(world.random);
            if (r < range.lo || r >= range.hi) {
                ok = false;
                break;
            }
        }
        if (ok) {
            // The trial used up the numbers it looked at. Seeding again puts them back and returns
            // the count of drawn numbers to 0, which the turret test relies on.
            SeedRandom(world.random, seed);
            return seed;
        }
    }
    // This failure does not stop the caller, which goes on with the last seed tried.
    ADD_FAILURE() << "no seed found";
    return 0;
}

// Starts each test from an empty pool at normal difficulty with the scroll at rest, so a ship
// moves by its bob alone until a test sets scrollX. The helpers that spawn hearts need an angel in
// place first.
class BattleshipTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The pictures' reference counts are kept apart from the entities, so emptying the pool
        // must go with releasing the sprites; otherwise the tests that check refs would see
        // leftovers.
        ResetEntities(world);
        ReleaseAllSprites(game);
        world.screen = Screen::Game;
        world.difficulty = Difficulty::Normal;
        world.scrollX = 0;
        world.scrollY = 0;
    }

    int16_t PlaceAngel(int16_t x, int16_t y) {
        const int16_t a = SpawnAngel(game, x, y);
        EXPECT_NE(a, kNone);
        return a;
    }

    // A heart whose collision centre is at (cx, cy).
    int16_t HeartCentredAt(int32_t cx, int32_t cy) {
        // A heart's collision centre lies 32 pixels right of and below its position: for a centre
        // at (350, 302) it is placed at (318, 270).
        const int16_t h = SpawnHeart(game, static_cast<int16_t>(cx - 32),
                                     static_cast<int16_t>(cy - 32), kShooterAngel);
        EXPECT_NE(h, kNone);
        // The heart does not come from the angel's own firing, so its count of hearts in flight is
        // raised by hand. The count then drops back to its old value when the heart is used up.
        world.entities[world.focusIndex].shots =
            static_cast<int16_t>(world.entities[world.focusIndex].shots + 1);
        return h;
    }

    // Finds the single live entity of a kind. With several it records a failure and returns the
    // first; with none it returns kNone, which must not be used as an index.
    int16_t Only(int16_t kind) {
        const std::vector<int16_t> found = LiveOfKind(kind);
        EXPECT_EQ(found.size(), 1u) << KindName(kind);
        return found.empty() ? kNone : found[0];
    }

    // Plays what was asked for so far and empties the list.
    void ClearLogs() {
        Play();
        ClearFrameList(list);
    }

    // Throws away the sparkles left by the strikes, so that a long fight fits the pool.
    void SweepSparkles() {
        for (int16_t s : LiveOfKind(Kind::Sparkle)) {
            // Removing an entity does not give its picture back, so each sparkle's reference is
            // released along with it.
            ReleaseSprite(game, Kind::Sparkle);
            RemoveEntity(world, s);
        }
    }
};

TEST_F(BattleshipTest, BattleshipBringsItsCaptainAndTurretAndTheCaptainsLifeByDifficulty) {
    const struct {
        int16_t difficulty;
        int16_t life;
    } rows[] = {{Difficulty::Easy, 100}, {Difficulty::Normal, 150}, {Difficulty::Hard, 200}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.difficulty);
        ResetEntities(world);
        ReleaseAllSprites(game);
        world.difficulty = row.difficulty;
        const int16_t ship = SpawnBattleship(game, 640, 165);
        ASSERT_NE(ship, kNone);
        const int16_t captain = Only(Kind::Captain);
        const int16_t turret = Only(Kind::Turret);
        // Both are placed relative to the ship at (640, 165): the captain at +24, -72 and the
        // turret at +48, +106.
        EXPECT_EQ(world.entities[captain].x, 664);
        EXPECT_EQ(world.entities[captain].y, 93);
        EXPECT_EQ(world.entities[turret].x, 688);
        EXPECT_EQ(world.entities[turret].y, 271);
        EXPECT_EQ(world.bossLife, row.life);
        // Ship, then turret in the same layer, then the captain a layer above.
        EXPECT_EQ(world.entities[ship].next, turret);
        EXPECT_EQ(world.entities[turret].next, captain);
        for (int16_t slot : {Kind::Battleship, Kind::Captain, Kind::Turret}) {
            EXPECT_EQ(world.sprites[slot].refs, 1) << slot;
        }
    }
}

TEST_F(BattleshipTest, BattleshipWithoutAnEntryBringsNothing) {
    // The call in the condition does the work: sparkles are spawned until the pool has no entry
    // left.
    while (SpawnEntity(world, Kind::Sparkle, 6) != kNone) {
    }
    // 42 is none of the three starting lives, so any write to bossLife by the failed spawn would
    // show.
    world.bossLife = 42;
    EXPECT_EQ(SpawnBattleship(game, 640, 165), kNone);
    EXPECT_EQ(world.bossLife, 42);
    for (int16_t slot : {Kind::Battleship, Kind::Captain, Kind::Turret}) {
        EXPECT_EQ(world.sprites[slot].refs, 0) << slot;
    }
}

TEST_F(BattleshipTest, TheThreeBobInStepWithTheScroll) {
    // The angel low on the right: the turret holds fire, whatever the ship does.
    PlaceAngel(384, 352);
    SpawnBattleship(game, 370, 165);
    const int16_t ship = Only(Kind::Battleship);
    const int16_t captain = Only(Kind::Captain);
    const int16_t turret = Only(Kind::Turret);
    world.bossLife = 100;
    // Over the 55 updates below this carries the ship from x 370 to 205, so it stays on the screen
    // for the whole test.
    world.scrollX = -3;
    const int expected[19] = {2, 2, 2, 1, 0, 0, -1, -2, -2, -2, -2, -2, -1, 0, 0, 1, 2, 2, 2};
    int shipLow = 165, shipHigh = 165;
    for (int n = 0; n < 19 + 2 * 18; ++n) {
        SCOPED_TRACE(n);
        const int16_t before[3] = {world.entities[ship].y, world.entities[captain].y,
                                   world.entities[turret].y};
        const int16_t xBefore = world.entities[ship].x;
        Walk();
        // After the first 19 updates, entries 1 to 18 repeat. These 18 steps add up to 0, so the
        // ship does not drift up or down however long it sails.
        const int want = n < 19 ? expected[n] : expected[1 + (n - 19) % 18];
        EXPECT_EQ(world.entities[ship].y - before[0], want);
        EXPECT_EQ(world.entities[captain].y - before[1], want);
        EXPECT_EQ(world.entities[turret].y - before[2], want);
        EXPECT_EQ(world.entities[ship].x, xBefore - 3);
        EXPECT_EQ(world.entities[captain].x - world.entities[ship].x, 24);
        EXPECT_EQ(world.entities[turret].x - world.entities[ship].x, 48);
        shipLow = std::min<int>(shipLow, world.entities[ship].y);
        shipHigh = std::max<int>(shipHigh, world.entities[ship].y);
    }
    // The first four steps lift y from 165 through 167, 169 and 171 to 172; the steps from -1 to
    // -1 then take 12 pixels off again, down to 160.
    EXPECT_EQ(shipLow, 160);
    EXPECT_EQ(shipHigh, 172);
}

TEST_F(BattleshipTest, ShipDrawsTheHullAndCyclesTheWaterline) {
    PlaceAngel(0, 0);
    const int16_t ship = SpawnBattleship(game, 300, 100);
    world.bossLife = 100;
    const int32_t w = world.sprites[Kind::Battleship].width;
    for (int n = 0; n < 4; ++n) {
        ClearLogs();
        // Read before the update because the waterline is drawn with the tick as it was on entry.
        const int16_t tick = world.entities[ship].tick;
        BattleshipSail(game, ship);
        const std::vector<BlitRecord> blits = BlitsFrom(Kind::Battleship);
        ASSERT_EQ(blits.size(), 2u);
        EXPECT_EQ(blits[0].w, w);
        EXPECT_EQ(blits[0].h, 288);
        EXPECT_EQ(blits[0].sy, 0);
        // The waterline band is drawn directly below the 288 rows of the hull, at the height the
        // ship has after its move.
        EXPECT_EQ(blits[1].dy, world.entities[ship].y + 288);
        EXPECT_EQ(blits[1].h, 48);
        // The three bands are stacked under the hull in the picture: ticks 0, 1 and 2 take rows
        // 288, 336 and 384, and tick 3 starts again at 288.
        EXPECT_EQ(blits[1].sy, 288 + 48 * (tick % 3));
    }
}

TEST_F(BattleshipTest, TurretFollowsTheAngelAndFiresOnlyUpAndToTheLeft) {
    // The turret ends its move at (300, 300): spawned 2 pixels higher, its first bob adds 2.
    const struct {
        // The offset from turret to angel. Screen y grows downwards, so 180 degrees is straight
        // left and 270 straight up. The rows sit on both sides of each limit: frame 1 begins at
        // 193, frame 2 at 216 and frame 3 at 228, and shots are allowed from 180 to 250.
        int dx, dy;
        int16_t angle;
        int32_t frame;
        bool fires;
        // Where the shell starts, relative to the turret's position. It depends on the barrel
        // frame: in frame 2 the shell of a turret at (300, 300) starts at (325, 312).
        int muzzleX, muzzleY;
    } rows[] = {
        {-100, 2, 179, 0, false, 0, 0},    {-100, 0, 180, 0, true, 10, 55},
        {-100, -21, 192, 0, true, 10, 55}, {-100, -23, 193, 1, true, 15, 35},
        {-100, -70, 215, 1, true, 15, 35}, {-100, -72, 216, 2, true, 25, 12},
        {-100, -107, 227, 2, true, 25, 12}, {-100, -111, 228, 3, true, 48, 0},
        {-100, -275, 250, 3, true, 48, 0}, {-100, -290, 251, 3, false, 0, 0},
        {0, -100, 270, 3, false, 0, 0},    {100, -100, 315, 3, false, 0, 0},
    };
    world.difficulty = Difficulty::Hard;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.angle);
        ResetEntities(world);
        ReleaseAllSprites(game);
        // Checks the table itself first, so that a wrong angle in a row is not mistaken for a
        // fault in the turret.
        ASSERT_EQ(AngleTo(static_cast<float>(row.dx), static_cast<float>(row.dy)), row.angle);
        // The angle is taken between the two stored positions, not the collision centres: in the
        // first row the angel is at (200, 302) and the turret, after its move, at (300, 300).
        PlaceAngel(static_cast<int16_t>(300 + row.dx), static_cast<int16_t>(300 + row.dy));
        const int16_t turret = SpawnTurret(game, 300, 298);
        // A turret spawned without its ship leaves bossLife alone, so it is set here; a negative
        // value would mean that the captain is down.
        world.bossLife = 100;
        // A stream whose first number would fire even on the hardest setting.
        SeedWithFirstDraws(world, {{0.0, 1.0 / 20}});
        ClearLogs();
        TurretAim(game, turret);
        ASSERT_EQ(world.entities[turret].x, 300);
        ASSERT_EQ(world.entities[turret].y, 300);

        const std::vector<BlitRecord> drawn = BlitsFrom(Kind::Turret);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].sx, StripFrameX(world, Kind::Turret, 4, row.frame));
        EXPECT_EQ(drawn[0].w, StripFrameWidth(world, Kind::Turret, 4));

        const std::vector<int16_t> balls = LiveOfKind(Kind::Cannonball);
        if (row.fires) {
            // The one number decides the shot. The shell and its smoke draw none, so a shot costs
            // the stream no more than a miss.
            EXPECT_EQ(world.random.drawn, 1);
            ASSERT_EQ(balls.size(), 1u);
            EXPECT_EQ(world.entities[balls[0]].x, 300 + row.muzzleX);
            EXPECT_EQ(world.entities[balls[0]].y, 300 + row.muzzleY);
            EXPECT_EQ(Sounds(), std::vector<std::string>{"砲丸.wav"});
        } else {
            EXPECT_EQ(world.random.drawn, 0) << "no number is drawn where the turret cannot fire";
            EXPECT_TRUE(balls.empty());
        }
    }
}

TEST_F(BattleshipTest, FiringChancesFollowTheDifficulty) {
    // The first number of the stream decides the shot. Each row puts it just inside or just
    // outside the chance of one setting.
    struct Row {
        bool turret;
        int16_t difficulty;
        DrawRange r;
        bool fires;
    };
    // Each range that misses for one setting fires for the next harder one. A number from 1/16 to
    // 1/8, for example, must not fire the ship's gun on easy but must on normal, so settings that
    // were swapped would be noticed.
    const Row rows[] = {
        {false, Difficulty::Easy, {1.0 / 32, 1.0 / 16}, true},
        {false, Difficulty::Easy, {1.0 / 16, 1.0 / 8}, false},
        {false, Difficulty::Normal, {1.0 / 16, 1.0 / 8}, true},
        {false, Difficulty::Normal, {1.0 / 8, 1.0 / 3}, false},
        {false, Difficulty::Hard, {1.0 / 8, 1.0 / 3}, true},
        {false, Difficulty::Hard, {1.0 / 3, 1.0}, false},
        {true, Difficulty::Easy, {1.0 / 200, 1.0 / 100}, true},
        {true, Difficulty::Easy, {1.0 / 100, 1.0 / 60}, false},
        {true, Difficulty::Normal, {1.0 / 100, 1.0 / 60}, true},
        {true, Difficulty::Normal, {1.0 / 60, 1.0 / 20}, false},
        {true, Difficulty::Hard, {1.0 / 60, 1.0 / 20}, true},
        {true, Difficulty::Hard, {1.0 / 20, 1.0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.turret ? "turret" : "ship") << " difficulty "
                                        << row.difficulty << " r from " << row.r.lo);
        ResetEntities(world);
        ReleaseAllSprites(game);
        world.difficulty = row.difficulty;
        PlaceAngel(0, 0);  // up and to the left of the turret, far from the ship's gun ports
        world.bossLife = 100;
        // Seeded after the angel is placed, so the next number drawn is the one for the shot. The
        // spawning below must therefore draw nothing.
        SeedWithFirstDraws(world, {row.r});
        if (row.turret) {
            // This is the place the turret has on a ship at (370, 165): 370 + 48 and 165 + 106.
            TurretAim(game, SpawnTurret(game, 418, 271));
            EXPECT_EQ(LiveOfKind(Kind::Cannonball).size(), row.fires ? 1u : 0u);
        } else {
            // The ship is put together by hand because SpawnBattleship would also bring the turret
            // and the captain and overwrite bossLife. The fields the update reads have to be
            // filled in here.
            const int16_t ship = SpawnEntity(world, Kind::Battleship, 3);
            LoadSprite(game, Kind::Battleship, "戦艦.bmp");
            world.entities[ship].x = 370;
            world.entities[ship].y = 165;
            world.entities[ship].tick = 0;
            world.entities[ship].phase = 0;
            world.entities[ship].radius = 80;
            BattleshipSail(game, ship);
            EXPECT_EQ(LiveOfKind(Kind::Muzzle).size(), row.fires ? 1u : 0u);
            EXPECT_EQ(LiveOfKind(Kind::Bullet).size(), row.fires ? 1u : 0u);
        }
    }
}

TEST_F(BattleshipTest, CannonballRisesAboveTheLineOfSight) {
    // The angel's collision centre straight to the left of the muzzle: 180 + 20 degrees.
    PlaceAngel(144, 244);
    const int16_t ball = SpawnCannonball(game, 400, 300);
    ASSERT_NE(ball, kNone);
    // The speed is 50 at 200 degrees: 50 * cos(200) = -46.98 and 50 * sin(200) = -17.10, rounded
    // to the nearest whole numbers. A negative vy points up, which gives the shell its arc.
    EXPECT_EQ(world.entities[ball].vx, -47);
    EXPECT_EQ(world.entities[ball].vy, -17);
    const int16_t smoke = Only(Kind::BigSmoke);
    EXPECT_EQ(world.entities[smoke].x, 400);
    EXPECT_EQ(world.entities[smoke].y, 300);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"砲丸.wav"});
    EXPECT_EQ(world.sprites[Kind::Cannonball].refs, 1);
}

TEST_F(BattleshipTest, CannonballLeavesWithASplashOnlyThroughTheBottom) {
    const struct {
        const char* name;
        // The bottom is tried on both sides of its limit: 470 + 11 = 481 leaves, while 470 + 10 =
        // 480 stays. The other sides are taken past their limits at x -81, x 761 and y -51. Tick
        // 69 makes the update the 70th.
        int16_t x, y, vx, vy, tick;
        bool leaves;
        bool splash;
    } rows[] = {
        {"bottom", 300, 470, 0, 11, 0, true, true},
        {"on the bottom edge", 300, 470, 0, 10, 0, false, false},
        {"left side", -70, 200, -11, 0, 0, true, false},
        {"right side", 750, 200, 11, 0, 0, true, false},
        {"top", 300, -40, 0, -11, 0, true, false},
        {"70th update", 300, 200, 0, 0, 69, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ResetEntities(world);
        ReleaseAllSprites(game);
        PlaceAngel(0, 0);
        const int16_t ball = SpawnCannonball(game, row.x, row.y);
        Entity& e = world.entities[ball];
        // Spawning aims the ball at the angel; the row's own speed and age replace that.
        e.vx = row.vx;
        e.vy = row.vy;
        e.tick = row.tick;
        // Noted before the update, since a ball that leaves is unlinked from the list.
        const int16_t next = e.next;
        ClearLogs();
        const int16_t from = UpdateCannonball(game, ball);

        const std::vector<BlitRecord> drawn = BlitsFrom(Kind::Cannonball);
        ASSERT_EQ(drawn.size(), 1u) << "drawn in its last update too";
        // The ball's position is its centre, so the picture starts 40 pixels to the left of it and
        // above it.
        EXPECT_EQ(drawn[0].dx, row.x + row.vx - 40);
        EXPECT_EQ(drawn[0].dy, row.y + row.vy - 40);
        const std::vector<int16_t> splashes = LiveOfKind(Kind::Splash);
        if (row.leaves) {
            EXPECT_TRUE(LiveOfKind(Kind::Cannonball).empty());
            EXPECT_EQ(world.entities[from].next, next) << "the walk goes on from its predecessor";
            EXPECT_EQ(world.sprites[Kind::Cannonball].refs, 0);
        } else {
            EXPECT_EQ(from, ball);
            EXPECT_EQ(e.y, 480);
            // Gravity is added after the move: the ball reaches 470 + 10 = 480 with its old speed
            // and goes on with 14.
            EXPECT_EQ(e.vy, row.vy + 4);
            EXPECT_EQ(world.sprites[Kind::Cannonball].refs, 1);
        }
        ASSERT_EQ(splashes.size(), row.splash ? 1u : 0u);
        if (row.splash) {
            EXPECT_EQ(world.entities[splashes[0]].x, row.x);
            EXPECT_EQ(world.entities[splashes[0]].y, row.y + row.vy);
        }
    }
}

TEST_F(BattleshipTest, CannonballMarksTheAngelAndFliesOn) {
    const int16_t angel = PlaceAngel(200, 200);
    const int16_t ball = SpawnCannonball(game, 256, 256);
    // Without a starting speed the ball has just gravity: it is at (256, 256) in the first pass
    // and, with vy 4, at (256, 260) in the second, both within reach of the angel's centre at
    // (256, 256).
    world.entities[ball].vx = 0;
    world.entities[ball].vy = 0;
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        // The mark is cleared by hand, so the second pass shows that the ball is still able to
        // strike after its first hit.
        world.entities[angel].latch = 0;
        const size_t smokes = LiveOfKind(Kind::Smoke).size();
        EXPECT_EQ(UpdateCannonball(game, ball), ball);
        EXPECT_EQ(world.entities[angel].latch, 1);
        EXPECT_EQ(LiveOfKind(Kind::Smoke).size(), smokes + 1);
    }
    EXPECT_EQ(world.entities[angel].phase, 0) << "the angel handles the strike itself";
}

TEST_F(BattleshipTest, HullSwallowsHeartsWhileSailingAndSinking) {
    for (int16_t phase : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(phase);
        ResetEntities(world);
        ReleaseAllSprites(game);
        const int16_t angel = PlaceAngel(0, 0);
        SpawnMessage(game, 10, 400);
        const int16_t ship = SpawnBattleship(game, 200, 100);
        world.entities[ship].phase = phase;
        // Kept in step with the phase: a ship that is sinking belongs to a captain who is already
        // down, which is a life below 0.
        world.bossLife = phase == 0 ? 5 : -1;
        const int16_t heart = HeartCentredAt(350, 302);  // the hull's centre after the move
        const int32_t scoreBefore = world.score;
        ClearLogs();
        UpdateBattleship(game, ship);
        // The hull takes the heart out of play but, unlike a hit on the captain, costs no life,
        // makes no sound and leaves no sparkle.
        EXPECT_TRUE(LiveOfKind(Kind::Heart).empty());
        EXPECT_NE(world.entities[heart].kind, Kind::Heart);
        EXPECT_EQ(world.entities[angel].shots, 0) << "the angel's count goes down";
        EXPECT_EQ(world.bossLife, phase == 0 ? 5 : -1);
        EXPECT_EQ(world.score, scoreBefore);
        EXPECT_TRUE(Sounds().empty());
        EXPECT_TRUE(LiveOfKind(Kind::Sparkle).empty());
    }
}

TEST_F(BattleshipTest, LeavingTheScreenGivesThePictureBack) {
    struct Row {
        const char* name;
        int16_t kind;
        int16_t phase;
        int16_t x, y;
        // The game's end hangs on the ship alone; the turret or the captain leaving must not set
        // shipGone.
        bool endsGame;
    };
    const Row rows[] = {
        {"ship sailing off to the left", Kind::Battleship, 0, -250, 165, true},
        {"ship sunk below the bottom", Kind::Battleship, 1, 100, 478, true},
        {"turret scrolled off", Kind::Turret, 0, -250, 271, false},
        {"turret fallen into the sea", Kind::Turret, 1, 100, 478, false},
        {"captain scrolled off", Kind::Captain, 0, -250, 93, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetEntities(world);
        ReleaseAllSprites(game);
        world.shipGone = 0;
        PlaceAngel(384, 352);
        world.bossLife = row.phase == 0 ? 10 : -1;
        // One update takes x from -250 to -260, past the left limit. The rows with phase 1 leave
        // downwards instead, from 478 to 482, past the bottom at 480.
        world.scrollX = -10;
        int16_t i = kNone;
        if (row.kind == Kind::Battleship) {
            // Made by hand so that no turret or captain comes along; each row has one part under
            // test.
            i = SpawnEntity(world, Kind::Battleship, 3);
            LoadSprite(game, Kind::Battleship, "戦艦.bmp");
            world.entities[i].tick = 0;
            world.entities[i].radius = 80;
        } else if (row.kind == Kind::Turret) {
            i = SpawnTurret(game, 0, 0);
        } else {
            i = SpawnCaptain(game, 0, 0);
        }
        world.entities[i].x = row.x;
        world.entities[i].y = row.y;
        world.entities[i].phase = row.phase;
        if (row.kind == Kind::Battleship) {
            UpdateBattleship(game, i);
        } else if (row.kind == Kind::Turret) {
            UpdateTurret(game, i);
        } else {
            UpdateCaptain(game, i);
        }
        EXPECT_TRUE(LiveOfKind(row.kind).empty());
        EXPECT_EQ(world.sprites[row.kind].refs, 0);
        EXPECT_EQ(world.shipGone, row.endsGame ? 1 : 0);
    }
}

// The captain at the battle's position with its ship and turret, the board and the angel.
class BattleTest : public BattleshipTest {
protected:
    void SetUp() override {
        // The base set-up empties the pool, so it has to run before anything is placed.
        BattleshipTest::SetUp();
        angel_ = PlaceAngel(100, 100);  // up and to the left of the turret: it may fire
        world.messageIndex = SpawnMessage(game, 10, 400);
        // This also sets bossLife, to 150 at the normal difficulty of the fixture.
        SpawnBattleship(game, 370, 165);
        captain_ = Only(Kind::Captain);
    }

    // Strikes the captain with one heart in its own update. True when it was downed.
    bool StrikeCaptain() {
        const Entity& c = world.entities[captain_];
        // The captain's collision centre is 50 pixels right of and below his position. His bob is
        // at most 2 pixels per update, too little to make the heart miss.
        HeartCentredAt(c.x + 50, c.y + 50);
        // Cleared after the heart is spawned, so that the sounds and drawings found afterwards
        // belong to this one update.
        ClearLogs();
        UpdateCaptain(game, captain_);
        // The kind tells whether he is down: the entry stops being a Captain, although one
        // reference to his picture stays in use.
        return world.entities[captain_].kind != Kind::Captain;
    }

    int16_t angel_ = kNone;
    int16_t captain_ = kNone;
};

TEST_F(BattleTest, CaptainFallsToTheHeartAfterItsLife) {
    const struct {
        int16_t difficulty;
        // One more than the life, because he falls when the life drops below 0: on easy the 100th
        // heart brings it to 0 and the 101st to -1.
        int hearts;
    } rows[] = {{Difficulty::Easy, 101}, {Difficulty::Normal, 151}, {Difficulty::Hard, 201}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.difficulty);
        ResetEntities(world);
        ReleaseAllSprites(game);
        world.difficulty = row.difficulty;
        world.score = 0;
        angel_ = PlaceAngel(100, 100);
        world.messageIndex = SpawnMessage(game, 10, 400);
        SpawnBattleship(game, 370, 165);
        captain_ = Only(Kind::Captain);

        int hearts = 0;
        bool downed = false;
        // The limit lies well above the 201 hearts of the hardest setting and ends the loop if he
        // never falls.
        while (!downed && hearts < 500) {
            // Swept before each strike, so the sparkles counted after the loop come from the last
            // one.
            SweepSparkles();
            const int16_t lifeBefore = world.bossLife;
            downed = StrikeCaptain();
            ++hearts;
            ASSERT_EQ(world.bossLife, lifeBefore - 1);
            ASSERT_TRUE(LiveOfKind(Kind::Heart).empty());
            ASSERT_EQ(Sounds(), std::vector<std::string>{"ヒット.wav"});
            const std::vector<BlitRecord> drawn = BlitsFrom(Kind::Captain);
            ASSERT_EQ(drawn.size(), 1u);
            ASSERT_EQ(drawn[0].sx, StripFrameX(world, Kind::Captain, 3, 2)) << "the struck frame";
        }
        EXPECT_EQ(hearts, row.hearts);
        EXPECT_EQ(world.bossLife, -1);
        EXPECT_EQ(world.score, 1) << "only the downing scores";
        // One sparkle comes from the strike itself and six from the downing.
        EXPECT_EQ(LiveOfKind(Kind::Sparkle).size(), 1u + 6u);
        EXPECT_EQ(LiveOfKind(Kind::Lover).size(), 4u);
        // With radius 0 the angel can no longer be touched once the captain is down.
        EXPECT_EQ(world.entities[angel_].radius, 0);
        EXPECT_EQ(world.entities[world.messageIndex].x, 60);
        EXPECT_EQ(world.entities[world.messageIndex].y, 200);
        EXPECT_EQ(world.sprites[kMessageSlot].refs, 1);
        EXPECT_EQ(world.sprites[Kind::Captain].refs, 1) << "the downed captain keeps its picture";
    }
}

TEST_F(BattleTest, CaptainIdlesWithoutAHeart) {
    for (int n = 0; n < 3; ++n) {
        ClearLogs();
        EXPECT_EQ(UpdateCaptain(game, captain_), captain_);
        const std::vector<BlitRecord> drawn = BlitsFrom(Kind::Captain);
        ASSERT_EQ(drawn.size(), 1u);
        // The tick is read after the update here: the captain advances it before he draws, whereas
        // the ship draws first.
        EXPECT_EQ(drawn[0].sx,
                  StripFrameX(world, Kind::Captain, 3, world.entities[captain_].tick % 2));
    }
}

TEST_F(BattleTest, AfterTheDowningTheTurretMayFireOnceMoreAndTheShipNever) {
    world.difficulty = Difficulty::Hard;
    bool sawLastShot = false;
    // On hard the turret fires with a chance of 1 in 20, so a seed that gives the shot turns up
    // long before 400 tries. Each seed that gives none still checks the rest of the sequence.
    for (uint64_t seed = 1; seed <= 400 && !sawLastShot; ++seed) {
        SCOPED_TRACE(seed);
        ResetEntities(world);
        ReleaseAllSprites(game);
        angel_ = PlaceAngel(100, 100);
        world.messageIndex = SpawnMessage(game, 10, 400);
        const int16_t ship = SpawnBattleship(game, 370, 165);
        const int16_t turret = Only(Kind::Turret);
        captain_ = Only(Kind::Captain);
        SeedRandom(world.random, seed);
        // With no life left, the next heart downs him.
        world.bossLife = 0;
        // A heart that reaches the captain's centre after its own move of 20 pixels.
        HeartCentredAt(world.entities[captain_].x + 50 - 20, world.entities[captain_].y + 50);
        // Ship and turret come before the captain in the walk, so both have had their update when
        // he falls. They react one frame later.
        Walk();
        ASSERT_TRUE(LiveOfKind(Kind::Captain).empty());

        Walk();  // the frame after the downing
        EXPECT_EQ(world.entities[ship].phase, 1);
        EXPECT_TRUE(BlitsFrom(Kind::Muzzle).empty()) << "the ship no longer fires";
        // The turret turns to falling in the very update in which it may still fire, which is why
        // one shot is allowed here and none from then on.
        EXPECT_EQ(world.entities[turret].phase, 1);
        const std::vector<std::string> sounds = Sounds();
        const int shots = static_cast<int>(std::count(sounds.begin(), sounds.end(), "砲丸.wav"));
        EXPECT_LE(shots, 1);
        if (shots == 1) sawLastShot = true;

        // Taken after the update that changes the phase, since the fall of 4 pixels per update
        // starts with the next one.
        const int16_t fallFrom = world.entities[turret].y;
        for (int n = 1; n <= 5; ++n) {
            Walk();
            EXPECT_TRUE(BlitsFrom(Kind::Muzzle).empty());
            const std::vector<std::string> later = Sounds();
            EXPECT_EQ(std::count(later.begin(), later.end(), "砲丸.wav"), 0);
            EXPECT_EQ(world.entities[turret].y, fallFrom + 4 * n);
        }
    }
    EXPECT_TRUE(sawLastShot) << "no seed gave the turret its last shot";
}

TEST_F(BattleTest, TheDownedCaptainsLoversCannotBeCaught) {
    world.bossLife = 0;
    ASSERT_TRUE(StrikeCaptain());
    const int32_t scoreAfter = world.score;
    const int16_t loveBefore = world.loveCount;
    ASSERT_EQ(LiveOfKind(Kind::Lover).size(), 4u);
    bool wouldHaveBeenCaught = false;
    for (int n = 0; n < 200 && !LiveOfKind(Kind::Lover).empty(); ++n) {
        Walk();
        const Entity& a = world.entities[angel_];
        for (int16_t l : LiveOfKind(Kind::Lover)) {
            const Entity& e = world.entities[l];
            const int dx = e.x + e.hitX - (a.x + a.hitX);
            const int dy = e.y + e.hitY - (a.y + a.hitY);
            // The angel's own radius is 0 by now, so the 7 it is spawned with is put in by hand.
            // This shows that a lover did come close enough to be caught, and that the unchanged
            // score is not just luck.
            if (dx * dx + dy * dy < (e.radius + 7) * (e.radius + 7)) wouldHaveBeenCaught = true;
        }
    }
    EXPECT_TRUE(wouldHaveBeenCaught) << "the lovers fly through the angel";
    EXPECT_TRUE(LiveOfKind(Kind::Lover).empty()) << "they leave the screen";
    EXPECT_EQ(world.score, scoreAfter);
    EXPECT_EQ(world.loveCount, loveBefore);
}

TEST_F(BattleTest, SunkenShipEndsTheGame) {
    world.bossLife = 0;
    ASSERT_TRUE(StrikeCaptain());
    const int16_t ship = Only(Kind::Battleship);
    Walk();  // the ship sees the downing and turns to sinking
    ASSERT_EQ(world.entities[ship].phase, 1);
    // Read after the turn to sinking, so the count below starts from the height at which the ship
    // begins to go down.
    const int16_t startY = world.entities[ship].y;
    int sinking = 0;
    for (int n = 0; n < 200 && world.shipGone == 0; ++n) {
        Walk();
        ++sinking;
    }
    EXPECT_EQ(world.shipGone, 1);
    EXPECT_TRUE(LiveOfKind(Kind::Battleship).empty());
    // The turret sits 106 pixels below the ship's position and falls at the same speed, so it
    // passes the bottom first.
    EXPECT_TRUE(LiveOfKind(Kind::Turret).empty());
    EXPECT_EQ(world.sprites[Kind::Battleship].refs, 0);
    EXPECT_EQ(world.sprites[Kind::Turret].refs, 0);
    // It sinks 4 pixels per update from where it stood: past 480 after (480 - y) / 4 updates.
    EXPECT_EQ(sinking, (480 - startY) / 4 + 1);
    // The bob keeps the starting height between 160 and 172, which bounds the count: (480 - 172) /
    // 4 + 1 = 78 and (480 - 160) / 4 + 1 = 81.
    EXPECT_GE(sinking, 78);
    EXPECT_LE(sinking, 81);
}

}  // namespace
