#include "stage/battleship.h"

#include <cmath>
#include <iterator>

#include "core/collision.h"
#include "core/entity.h"
#include "core/kinds.h"
#include "core/numeric.h"
#include "core/world.h"
#include "presentation/frame_list.h"
#include "presentation/draw.h"
#include "presentation/message.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"
#include "stage/enemies.h"
#include "stage/heart.h"
#include "effects/effects.h"

namespace {

constexpr int16_t kPhaseSail = 0;
constexpr int16_t kPhaseSink = 1;
constexpr int16_t kPhaseAim = 0;
constexpr int16_t kPhaseFall = 1;

// The battleship, the turret and the captain bob with one 18-update cycle of 20-degree steps.
// Their ticks are wound back by 18 whenever they pass 18, so they stay within 0..19 and never
// come near the 16-bit limit. A cannonball's tick ends its life at 70.
constexpr int16_t kBobCycle = 18;
constexpr int32_t kBobStepDegrees = 20;
constexpr double kBobAmplitude = 2.0;

// Leaving the screen.
constexpr int32_t kLeftExit = -256;
constexpr int32_t kBottomEdge = 480;

// Where the captain's bridge and the turret's deck stand on the ship.
constexpr int16_t kCaptainOnDeckX = 24;
constexpr int16_t kCaptainOnDeckY = -72;
constexpr int16_t kTurretOnDeckX = 48;
constexpr int16_t kTurretOnDeckY = 106;

// Sinking and falling speed, pixels per frame.
constexpr int32_t kSinkSpeed = 4;

// The battleship's bullets leave from a random point of the lower hull.
constexpr int32_t kGunPortX = 10;
constexpr int32_t kGunPortWidth = 80;
constexpr int32_t kGunPortY = 170;
constexpr int32_t kGunPortHeight = 40;

// Water columns of the sinking ship, along the bottom edge.
constexpr int32_t kSplashChance = 3;
constexpr int32_t kSplashX = 100;
constexpr int32_t kSplashWidth = 200;

// The turret's picture: four barrel directions side by side.
constexpr int32_t kTurretFrames = StripFramesOf(Kind::Turret);

// The captain's picture: two idle frames and the struck frame.
constexpr int32_t kCaptainFrames = StripFramesOf(Kind::Captain);
constexpr int32_t kCaptainIdleFrames = 2;
constexpr int32_t kCaptainStruckFrame = 2;

// The downed captain's burst of sparkles and its lovers, scattered within 25 pixels.
constexpr int kDownedSparkles = 6;
constexpr int kDownedLovers = 4;
constexpr int32_t kScatter = 50;
constexpr int32_t kScatterHalf = 25;

// Where the clear text is shown.
constexpr int16_t kBoardX = 60;
constexpr int16_t kBoardY = 200;

// Cannonballs: aimed 20 degrees clockwise of the angel (above the line of sight when fired up
// and to the left), at 50 pixels per frame, falling under gravity.
constexpr int32_t kCannonAimOffset = 20;
constexpr int32_t kCannonSpeed = 50;
constexpr int16_t kGravity = 4;
constexpr int32_t kCannonballDrawOffset = 40;
constexpr int16_t kCannonballLife = 70;
constexpr int32_t kCannonballLeftExit = -80;
constexpr int32_t kCannonballRightExit = 760;
constexpr int32_t kTopExit = -50;

// Chances per frame by difficulty (easy, normal, hard).
constexpr int32_t kShipFireChance[kDifficultyCount] = {16, 8, 3};
constexpr int32_t kTurretFireChance[kDifficultyCount] = {100, 60, 20};
constexpr int16_t kCaptainLife[kDifficultyCount] = {100, 150, 200};

template <typename T>
T ByDifficulty(const World& world, const T (&table)[kDifficultyCount]) {
    return table[world.difficulty];
}

// The turret's barrel follows the angel: each row covers directions up to `last` degrees.
struct AimRow {
    int16_t last;
    int16_t frame;
    bool fires;
    int16_t muzzleX;
    int16_t muzzleY;
};
constexpr AimRow kAimTable[] = {
    {179, 0, false, 0, 0},   // below, or level on the right: holds fire
    {192, 0, true, 10, 55},  // level on the left
    {215, 1, true, 15, 35},
    {227, 2, true, 25, 12},
    {250, 3, true, 48, 0},   // steeply up and to the left
    {359, 3, false, 0, 0},   // straight up, or above on the right: holds fire
};

const AimRow& AimRowFor(int16_t angle) {
    for (const AimRow& row : kAimTable) {
        if (angle <= row.last) return row;
    }
    return kAimTable[std::size(kAimTable) - 1];
}

// Moves with the scroll and bobs, with the tick from before this update advances it.
void MoveAndBob(World& world, Entity& e) {
    e.x = static_cast<int16_t>(e.x + world.scrollX);
    const double bob = kBobAmplitude * std::cos(Radians(e.tick * kBobStepDegrees));
    e.y = Round16(e.y + world.scrollY + bob);
}

void WindBobTick(Entity& e) {
    if (e.tick > kBobCycle) e.tick = static_cast<int16_t>(e.tick - kBobCycle);
}

bool ShipOffScreen(const Entity& e) { return e.x < kLeftExit || e.y > kBottomEdge; }

void DrawShip(Game& game, const Entity& e) {
    World& world = game.world;
    const int32_t w = world.sprites[Kind::Battleship].width;
    Blit(game, Kind::Battleship, e.x, e.y, w, kHull.h, kHull.x, kHull.y);
    // The waterline strips cycle every frame, drawn just under the hull.
    const int32_t strip = Mod(e.tick, kWaterline.count);
    Blit(game, Kind::Battleship, e.x, e.y + kHull.h, w, kWaterline.h, kWaterline.x,
         kWaterline.CellY(strip));
}

void DrawTurret(Game& game, const Entity& e, int32_t frame) {
    DrawStripFrame(game, Kind::Turret, kTurretFrames, frame, e.x, e.y);
}

void DrawCaptain(Game& game, const Entity& e, int32_t frame) {
    DrawStripFrame(game, Kind::Captain, kCaptainFrames, frame, e.x, e.y);
}

// The ship leaves the screen: it gives its picture back and ends the game.
int16_t ShipLeaves(Game& game, int16_t i) {
    World& world = game.world;
    world.shipGone = 1;
    return Vanish(game, i, Kind::Battleship);
}

// A heart that touches the hull is swallowed, costing nothing.
void SwallowHeart(Game& game, int16_t i) {
    World& world = game.world;
    const int16_t h = FindCollider(world, i, kHeartGroup);
    if (h >= 0) RemoveHeart(game, h);
}

void ShipFires(Game& game, const Entity& e) {
    World& world = game.world;
    const int32_t r1 = RandomBelow(world.random, kGunPortWidth);
    const int32_t r2 = RandomBelow(world.random, kGunPortHeight);
    const int16_t mx = static_cast<int16_t>(e.x + kGunPortX + r1);
    const int16_t my = static_cast<int16_t>(e.y + kGunPortY + r2);
    SpawnMuzzle(game, mx, my);
    SpawnBullet(game, mx, my);
}

// The captain is downed: a point, a burst, four lovers, the clear text and an untouchable angel.
int16_t CaptainDowned(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    world.score += 1;
    for (int n = 0; n < kDownedSparkles; ++n) {
        const int32_t r1 = RandomBelow(world.random, kScatter);
        const int32_t r2 = RandomBelow(world.random, kScatter);
        SpawnSparkle(game, static_cast<int16_t>(e.x + e.hitX + r1 - kScatterHalf),
                     static_cast<int16_t>(e.y + e.hitY + r2 - kScatterHalf));
    }
    for (int n = 0; n < kDownedLovers; ++n) {
        const int32_t r1 = RandomBelow(world.random, kScatter);
        const int32_t r2 = RandomBelow(world.random, kScatter);
        SpawnLover(game, static_cast<int16_t>(e.x + r1 - kScatterHalf),
                   static_cast<int16_t>(e.y + r2 - kScatterHalf));
    }
    world.entities[world.messageIndex].x = kBoardX;
    world.entities[world.messageIndex].y = kBoardY;
    ShowMessage(game, {TextId::kClear1, TextId::kClear2, TextId::kClear3});
    world.entities[world.focusIndex].radius = 0;
    // The captain keeps its reference on its picture until the next screen change.
    return RemoveEntity(world, i);
}

}  // namespace

int16_t SpawnBattleship(Game& game, int16_t x, int16_t y) {
    return Place(game, Kind::Battleship, x, y, [&](Entity& e) {
        e.phase = kPhaseSail;
        SpawnCaptain(game, static_cast<int16_t>(x + kCaptainOnDeckX),
                     static_cast<int16_t>(y + kCaptainOnDeckY));
        SpawnTurret(game, static_cast<int16_t>(x + kTurretOnDeckX),
                    static_cast<int16_t>(y + kTurretOnDeckY));
    });
}

int16_t SpawnCaptain(Game& game, int16_t x, int16_t y) {
    return Place(game, Kind::Captain, x, y, [&](Entity&) {
        game.world.bossLife = ByDifficulty(game.world, kCaptainLife);
    });
}

int16_t SpawnTurret(Game& game, int16_t x, int16_t y) {
    return Place(game, Kind::Turret, x, y, [](Entity& e) { e.phase = kPhaseAim; });
}

int16_t SpawnCannonball(Game& game, int16_t x, int16_t y) {
    return Place(game, Kind::Cannonball, x, y, [&](Entity& e) {
        const Entity& angel = game.world.entities[game.world.focusIndex];
        const Velocity v = AimVelocity(x, y, angel.x + angel.hitX, angel.y + angel.hitY,
                                       kCannonAimOffset, kCannonSpeed);
        e.vx = v.vx;
        e.vy = v.vy;
        SpawnBigSmoke(game, x, y);
        PlayEffect(game, SoundOf(Kind::Cannonball));
    });
}

int16_t UpdateBattleship(Game& game, int16_t i) {
    World& world = game.world;
    return world.entities[i].phase == kPhaseSail ? BattleshipSail(game, i)
                                                 : BattleshipSink(game, i);
}

int16_t BattleshipSail(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    const int32_t chance = ByDifficulty(world, kShipFireChance);
    MoveAndBob(world, e);
    WindBobTick(e);
    DrawShip(game, e);
    if (world.bossLife < 0) {
        e.phase = kPhaseSink;
        return i;
    }
    if (OneIn(world.random, chance)) ShipFires(game, e);
    AdvanceTick(e);
    if (ShipOffScreen(e)) return ShipLeaves(game, i);
    SwallowHeart(game, i);
    return i;
}

int16_t BattleshipSink(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    e.y = static_cast<int16_t>(e.y + kSinkSpeed);
    WindBobTick(e);
    if (OneIn(world.random, kSplashChance)) {
        const int32_t r = RandomBelow(world.random, kSplashWidth);
        SpawnSplash(game, static_cast<int16_t>(e.x + kSplashX + r), kBottomEdge);
    }
    DrawShip(game, e);
    AdvanceTick(e);
    if (ShipOffScreen(e)) return ShipLeaves(game, i);
    SwallowHeart(game, i);
    return i;
}

int16_t UpdateTurret(Game& game, int16_t i) {
    World& world = game.world;
    return world.entities[i].phase == kPhaseAim ? TurretAim(game, i) : TurretFall(game, i);
}

int16_t TurretAim(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    const int32_t chance = ByDifficulty(world, kTurretFireChance);
    MoveAndBob(world, e);
    AdvanceTickWithin(e, kBobCycle);
    const Entity& angel = world.entities[world.focusIndex];
    const int16_t a = AngleTo(static_cast<float>(angel.x - e.x), static_cast<float>(angel.y - e.y));
    const AimRow& row = AimRowFor(a);
    // The chance is drawn only where the barrel can fire; the other rows draw no number.
    if (row.fires && OneIn(world.random, chance)) {
        SpawnCannonball(game, static_cast<int16_t>(e.x + row.muzzleX),
                        static_cast<int16_t>(e.y + row.muzzleY));
    }
    DrawTurret(game, e, row.frame);
    if (world.bossLife < 0) {
        e.phase = kPhaseFall;
        return i;
    }
    if (e.x < kLeftExit) return Vanish(game, i, Kind::Turret);
    return i;
}

int16_t TurretFall(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    e.x = static_cast<int16_t>(e.x + world.scrollX);
    e.y = static_cast<int16_t>(e.y + kSinkSpeed);
    DrawTurret(game, e, 0);
    if (e.x < kLeftExit || e.y > kBottomEdge) return Vanish(game, i, Kind::Turret);
    return i;
}

int16_t UpdateCaptain(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    MoveAndBob(world, e);
    AdvanceTickWithin(e, kBobCycle);
    if (e.x < kLeftExit) return Vanish(game, i, Kind::Captain);
    const int16_t h = FindCollider(world, i, kHeartGroup);
    if (h < 0) {
        DrawCaptain(game, e, Mod(e.tick, kCaptainIdleFrames));
        return i;
    }
    PlayEffect(game, SoundOf(Kind::Captain));
    DrawCaptain(game, e, kCaptainStruckFrame);
    world.bossLife = static_cast<int16_t>(world.bossLife - 1);
    SparkleAtHeart(game, h);
    RemoveHeart(game, h);
    if (world.bossLife < 0) return CaptainDowned(game, i);
    return i;
}

int16_t UpdateCannonball(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    e.x = static_cast<int16_t>(e.x + e.vx);
    e.y = static_cast<int16_t>(e.y + e.vy);
    e.vy = static_cast<int16_t>(e.vy + kGravity);
    Blit(game, Kind::Cannonball, e.x - kCannonballDrawOffset, e.y - kCannonballDrawOffset,
         world.sprites[Kind::Cannonball].width, world.sprites[Kind::Cannonball].height, 0, 0);
    AdvanceTick(e);
    if (e.x < kCannonballLeftExit || e.x > kCannonballRightExit || e.tick == kCannonballLife ||
        e.y < kTopExit || e.y > kBottomEdge) {
        // Only a ball that drops into the sea raises a water column.
        if (e.y > kBottomEdge) SpawnSplash(game, e.x, e.y);
        return Vanish(game, i, Kind::Cannonball);
    }
    if (Collides(world, i, world.focusIndex) == 1) {
        // The angel handles the strike in its next update; the ball flies on.
        world.entities[world.focusIndex].latch = 1;
        SpawnSmoke(game, e.x, e.y);
    }
    return i;
}
