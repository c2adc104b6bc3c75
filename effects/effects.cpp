#include "effects/effects.h"

#include "core/entity.h"
#include "core/kinds.h"
#include "core/numeric.h"
#include "core/world.h"
#include "presentation/frame_list.h"
#include "presentation/draw.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"

namespace {

constexpr int32_t kSpiritGoneY = -80;

constexpr int32_t kSmokeFrames = StripFramesOf(Kind::Smoke);
constexpr int32_t kBigSmokeFrames = StripFramesOf(Kind::BigSmoke);
constexpr int32_t kSplashFrames = StripFramesOf(Kind::Splash);
constexpr int32_t kMuzzleFrames = StripFramesOf(Kind::Muzzle);
constexpr int16_t kSparkleFrames = StripFramesOf(Kind::Sparkle);
constexpr int16_t kTearFrames = StripFramesOf(Kind::Tear);
// A muzzle flash is seen once; a sparkle runs through its four frames twice; a tear once.
constexpr int16_t kMuzzleLife = 1;
constexpr int16_t kSparkleLife = 2 * kSparkleFrames;
constexpr int16_t kTearLife = kTearFrames;

constexpr int16_t kSparkleDrift = 20;  // given to the sparkle but never applied
constexpr int16_t kTearGravity = 2;
constexpr int16_t kSpiritLift = 2;
// A spirit leaves a sparkle with chance 4 / tick, so always on its first four updates.
constexpr double kSpiritTrail = 4.0;

// The picture's centre is drawn at these offsets up and to the left of the effect's position.
constexpr int32_t kSmokeOffset = 32;
constexpr int32_t kBigSmokeOffset = 75;
constexpr int32_t kMuzzleOffset = 16;
constexpr int32_t kSplashOffsetX = 40;
constexpr int32_t kSplashOffsetY = 160;
constexpr int32_t kSparkleOffset = 32;
constexpr int32_t kTearOffset = 8;

// Every effect starts at (x, y) with its kind's circle (its group is never searched) and this
// velocity. The spirit has no picture and so takes no reference.
int16_t SpawnMoving(Game& game, int16_t kind, int16_t x, int16_t y, int16_t vx, int16_t vy) {
    return Place(game, kind, x, y, [&](Entity& e) {
        e.vx = vx;
        e.vy = vy;
    });
}

void Drift(Entity& e) {
    e.x = static_cast<int16_t>(e.x + e.vx);
    e.y = static_cast<int16_t>(e.y + e.vy);
}

// The tick counts the updates an effect has been shown in: it goes in the update that showed
// the last of its `life`.
int16_t CountShown(Game& game, int16_t i, int32_t life) {
    World& world = game.world;
    Entity& e = world.entities[i];
    const int16_t shown = e.tick;
    AdvanceTick(e);
    if (shown == life - 1) return Vanish(game, i, e.kind);
    return i;
}

// Smoke, big smoke and water column: move, draw frame tick mod n, and go in the update that
// draws the last frame.
int16_t PlayStrip(Game& game, int16_t i, int32_t n, int32_t offsetX, int32_t offsetY) {
    World& world = game.world;
    Entity& e = world.entities[i];
    Drift(e);
    DrawStripFrame(game, e.kind, n, Mod(e.tick, n), e.x - offsetX, e.y - offsetY);
    return CountShown(game, i, n);
}

}  // namespace

int16_t SpawnSmoke(Game& game, int16_t x, int16_t y) {
    return SpawnMoving(game, Kind::Smoke, x, y, 0, 0);
}

int16_t SpawnBigSmoke(Game& game, int16_t x, int16_t y) {
    return SpawnMoving(game, Kind::BigSmoke, x, y, 0, 0);
}

int16_t SpawnMuzzle(Game& game, int16_t x, int16_t y) {
    return SpawnMoving(game, Kind::Muzzle, x, y, 0, 0);
}

int16_t SpawnSplash(Game& game, int16_t x, int16_t y) {
    return SpawnMoving(game, Kind::Splash, x, y, 0, 0);
}

int16_t SpawnSparkle(Game& game, int16_t x, int16_t y) {
    return SpawnMoving(game, Kind::Sparkle, x, y, kSparkleDrift, 0);
}

int16_t SpawnTear(Game& game, int16_t x, int16_t y) {
    return SpawnMoving(game, Kind::Tear, x, y, 0, 0);
}

int16_t SpawnSpirit(Game& game, int16_t x, int16_t y, int16_t vx, int16_t vy) {
    return SpawnMoving(game, Kind::Spirit, x, y, vx, vy);
}

int16_t UpdateSmoke(Game& game, int16_t i) {
    return PlayStrip(game, i, kSmokeFrames, kSmokeOffset, kSmokeOffset);
}

int16_t UpdateBigSmoke(Game& game, int16_t i) {
    return PlayStrip(game, i, kBigSmokeFrames, kBigSmokeOffset, kBigSmokeOffset);
}

int16_t UpdateSplash(Game& game, int16_t i) {
    return PlayStrip(game, i, kSplashFrames, kSplashOffsetX, kSplashOffsetY);
}

// A muzzle flash is seen on exactly one frame, one of its two pictures chosen afresh.
int16_t UpdateMuzzle(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    Drift(e);
    const int32_t frame = RandomBelow(world.random, kMuzzleFrames);
    DrawStripFrame(game, Kind::Muzzle, kMuzzleFrames, frame, e.x - kMuzzleOffset,
                   e.y - kMuzzleOffset);
    return CountShown(game, i, kMuzzleLife);
}

// The sparkle stays where it was born: its vx is never applied.
int16_t UpdateSparkle(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    DrawLaidOutFrame(game, Kind::Sparkle, Mod(e.tick, kSparkleFrames), e.x - kSparkleOffset,
                     e.y - kSparkleOffset);
    return CountShown(game, i, kSparkleLife);
}

int16_t UpdateTear(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    Drift(e);
    e.vy = static_cast<int16_t>(e.vy + kTearGravity);
    DrawLaidOutFrame(game, Kind::Tear, Mod(e.tick, kTearFrames), e.x - kTearOffset,
                     e.y - kTearOffset);
    return CountShown(game, i, kTearLife);
}

// The spirit is pulled upward faster and faster and leaves a thinning trail of sparkles. Its
// tick cannot grow far: the lift takes it above y = -80 within a few dozen updates.
int16_t UpdateSpirit(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    Drift(e);
    e.vy = static_cast<int16_t>(e.vy - kSpiritLift);
    AdvanceTick(e);
    const double r = Random(world.random);
    if (Floor(r * e.tick / kSpiritTrail) == 0) SpawnSparkle(game, e.x, e.y);
    if (e.y < kSpiritGoneY) return RemoveEntity(world, i);
    return i;
}
