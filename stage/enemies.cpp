#include "stage/enemies.h"

#include "entities/collision.h"
#include "entities/entity.h"
#include "entities/kinds.h"
#include "entities/numeric.h"
#include "entities/world.h"
#include "presentation/draw.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"
#include "stage/heart.h"
#include "effects/effects.h"

namespace {

constexpr const char* kHitSound = "ヒット.wav";

// Minion.
constexpr int32_t kMinionSpeedRange = 10;
constexpr int32_t kMinionSpeedXBase = 25;  // vx -25 to -16
constexpr int32_t kMinionSpeedYBase = 5;   // vy -5 to 4
constexpr int16_t kMinionCentre = 48;  // also where it fires from
constexpr HitCircle kMinionCircle{kMinionCentre, kMinionCentre, 16};
constexpr int32_t kMinionFrames = StripFramesOf(Kind::Minion);
constexpr int16_t kMinionTurnRightOf = 640;
constexpr int16_t kMinionBandBottom = 400;
constexpr int16_t kMinionBandTop = 0;
constexpr int16_t kMinionLastTick = 50;  // removed once its tick passes this
constexpr int16_t kMinionGoneLeftOf = -50;
constexpr int32_t kMinionFireChance[kDifficultyCount] = {45, 30, 15};

// Transport.
constexpr int32_t kTransportSpeedRange = 10;
constexpr int32_t kTransportSpeedXBase = 10;  // vx -10 to -1
constexpr int32_t kTransportSpeedYBase = 5;   // vy -5 to 4
constexpr HitCircle kTransportCircle{128, 128, 96};
constexpr int32_t kTransportFrames = StripFramesOf(Kind::Transport);  // only two are shown
constexpr int32_t kTransportShownFrames = 2;
constexpr int16_t kTransportBandTop = -50;
constexpr int16_t kTransportBandBottom = 300;
constexpr int16_t kTransportGoneLeftOf = -256;
constexpr int16_t kTransportDropX = 20;
constexpr int16_t kTransportDropY = 100;
constexpr int16_t kTransportHeartsTaken = 30;  // the heart after these downs it
constexpr int kTransportLovers = 4;
constexpr int16_t kTransportLoverOffset = 100;
constexpr int32_t kTransportLoverSpread = 50;
constexpr int32_t kTransportDropChance[kDifficultyCount] = {80, 60, 40};

// Lover.
constexpr int32_t kLoverSpeed = 14;
constexpr HitCircle kLoverCircle{48, 48, 23};
constexpr int32_t kLoverFrames = StripFramesOf(Kind::Lover);

// Bullet.
constexpr int32_t kBulletSpeed = 15;
constexpr HitCircle kBulletCircle{0, 0, 5};
constexpr int32_t kBulletHalfSize = 16;  // drawn up and left of its centre
constexpr int32_t kBulletFrames = StripFramesOf(Kind::Bullet);
constexpr int16_t kBulletLastTick = 70;
constexpr int32_t kBulletRefusalSquared = 80 * 80;  // no bullet fired within 80 pixels

// The screen that lovers and bullets may stay on.
constexpr int16_t kLeftLimit = -50;
constexpr int16_t kRightLimit = 640;
constexpr int16_t kTopLimit = -50;
constexpr int16_t kBottomLimit = 480;

const Entity& Angel() { return entities[focusIndex]; }

int32_t ByDifficulty(const int32_t (&chances)[kDifficultyCount]) { return chances[difficulty]; }

void Move(Entity& e) {
    e.x = static_cast<int16_t>(e.x + e.vx);
    e.y = static_cast<int16_t>(e.y + e.vy);
}

// A start velocity drawn at random, vx first: each component from -base to range - 1 - base.
void RandomVelocity(Entity& e, int32_t range, int32_t xBase, int32_t yBase) {
    const int32_t vx = RandomBelow(theWorld.random, range);
    e.vx = static_cast<int16_t>(vx - xBase);
    const int32_t vy = RandomBelow(theWorld.random, range);
    e.vy = static_cast<int16_t>(vy - yBase);
}

bool OffScreen(const Entity& e) {
    return e.x < kLeftLimit || e.x > kRightLimit || e.y < kTopLimit || e.y > kBottomLimit;
}

void DrawMinion(const Entity& e) {
    DrawLaidOutFrame(Kind::Minion, Mod(e.tick, kMinionFrames), e.x, e.y);
}

void DrawTransport(const Entity& e) {
    DrawStripFrame(Kind::Transport, kTransportFrames, Mod(e.tick, kTransportShownFrames), e.x,
                   e.y);
}

void DrawLover(const Entity& e) {
    DrawStripFrame(Kind::Lover, kLoverFrames, Mod(e.tick, kLoverFrames), e.x, e.y);
}

void DrawBullet(const Entity& e) {
    DrawLaidOutFrame(Kind::Bullet, Mod(e.tick, kBulletFrames), e.x - kBulletHalfSize,
                     e.y - kBulletHalfSize);
}

// A downed transport lets four lovers go from around its middle.
void ReleaseTransportLovers(const Entity& e) {
    for (int n = 0; n < kTransportLovers; ++n) {
        const double r1 = Random(theWorld.random);
        const double r2 = Random(theWorld.random);
        const int32_t loverX = e.x + kTransportLoverOffset + Floor(r1 * kTransportLoverSpread);
        const int32_t loverY = e.y + kTransportLoverOffset + Floor(r2 * kTransportLoverSpread);
        SpawnLover(static_cast<int16_t>(loverX), static_cast<int16_t>(loverY));
    }
}

}  // namespace

int16_t SpawnMinion(int16_t x, int16_t y) {
    const int16_t i = SpawnAt(Kind::Minion, x, y, kMinionCircle);
    if (i == kNone) return kNone;
    Entity& e = entities[i];
    RandomVelocity(e, kMinionSpeedRange, kMinionSpeedXBase, kMinionSpeedYBase);
    e.tick = 0;
    return i;
}

int16_t SpawnTransport(int16_t x, int16_t y) {
    const int16_t i = SpawnAt(Kind::Transport, x, y, kTransportCircle);
    if (i == kNone) return kNone;
    Entity& e = entities[i];
    RandomVelocity(e, kTransportSpeedRange, kTransportSpeedXBase, kTransportSpeedYBase);
    e.tick = 0;
    e.hits = 0;
    return i;
}

int16_t SpawnLover(int16_t x, int16_t y) {
    const int16_t i = SpawnAt(Kind::Lover, x, y, kLoverCircle);
    if (i == kNone) return kNone;
    Entity& e = entities[i];
    // Aimed at the angel's top-left corner, not its collision centre.
    const Entity& angel = Angel();
    const Velocity v = AimVelocity(x, y, angel.x, angel.y, 0, kLoverSpeed);
    e.vx = v.vx;
    e.vy = v.vy;
    e.tick = 0;
    return i;
}

int16_t SpawnBullet(int16_t x, int16_t y) {
    const Entity& angel = Angel();
    if (DistanceSquared(x, y, angel.x, angel.y) < kBulletRefusalSquared) return kNone;
    const int16_t i = SpawnAt(Kind::Bullet, x, y, kBulletCircle);
    if (i == kNone) return kNone;
    Entity& e = entities[i];
    const Velocity v =
        AimVelocity(x, y, angel.x + angel.hitX, angel.y + angel.hitY, 0, kBulletSpeed);
    e.vx = v.vx;
    e.vy = v.vy;
    e.tick = 0;
    return i;
}

int16_t UpdateMinion(int16_t i) {
    const int32_t fireChance = ByDifficulty(kMinionFireChance);
    Entity& e = entities[i];
    Move(e);
    if (e.x > kMinionTurnRightOf) e.vx = static_cast<int16_t>(-e.vx);
    if (e.y > kMinionBandBottom || e.y < kMinionBandTop) e.vy = static_cast<int16_t>(-e.vy);
    DrawMinion(e);
    if (OneIn(theWorld.random, fireChance)) {
        SpawnBullet(static_cast<int16_t>(e.x + kMinionCentre),
                    static_cast<int16_t>(e.y + kMinionCentre));
    }
    // A minion lives at most 51 updates.
    AdvanceTick(e);
    if (e.tick > kMinionLastTick || e.x < kMinionGoneLeftOf) return RemoveEntity(theWorld, i);
    const int16_t h = FindCollider(theWorld, i, kHeartGroup);
    if (h == kNone) return i;
    score += 1;
    PlayEffect(kHitSound);
    SparkleAtHeart(h);
    SpawnLover(e.x, e.y);
    RemoveHeart(h);
    return RemoveEntity(theWorld, i);
}

int16_t UpdateTransport(int16_t i) {
    const int32_t dropChance = ByDifficulty(kTransportDropChance);
    Entity& e = entities[i];
    Move(e);
    if (e.y < kTransportBandTop || e.y > kTransportBandBottom) e.vy = static_cast<int16_t>(-e.vy);
    DrawTransport(e);
    if (OneIn(theWorld.random, dropChance)) {
        SpawnMinion(static_cast<int16_t>(e.x + kTransportDropX),
                    static_cast<int16_t>(e.y + kTransportDropY));
    }
    // A transport always drifts left and leaves within about 900 updates.
    AdvanceTick(e);
    if (e.x < kTransportGoneLeftOf) return Vanish(i, Kind::Transport);
    const int16_t h = FindCollider(theWorld, i, kHeartGroup);
    if (h == kNone) return i;
    e.hits = static_cast<int16_t>(e.hits + 1);
    PlayEffect(kHitSound);
    SparkleAtHeart(h);
    RemoveHeart(h);
    if (e.hits <= kTransportHeartsTaken) return i;
    score += 1;
    ReleaseTransportLovers(e);
    return Vanish(i, Kind::Transport);
}

int16_t UpdateLover(int16_t i) {
    Entity& e = entities[i];
    Move(e);
    DrawLover(e);
    // A lover flies at least 9 pixels a frame along one axis, so it leaves long before its tick
    // could grow large.
    AdvanceTick(e);
    if (OffScreen(e)) return RemoveEntity(theWorld, i);
    ClearOneShot(i);
    if (Collides(theWorld, i, focusIndex) == 0) return i;
    PlayEffect(kHitSound);
    score += 1;
    loveCount = static_cast<int16_t>(loveCount + 1);
    return RemoveEntity(theWorld, i);
}

bool ClearOneShot(int16_t i) {
    const int16_t s = FindCollider(theWorld, i, kShotGroup);
    if (s == kNone) return false;
    const Entity& shot = entities[s];
    if (shot.kind == Kind::Cannonball) {
        SpawnBigSmoke(shot.x, shot.y);
    } else {
        SpawnSmoke(shot.x, shot.y);
    }
    RemoveEntity(theWorld, s);
    return true;
}

int16_t UpdateBullet(int16_t i) {
    Entity& e = entities[i];
    Move(e);
    DrawBullet(e);
    // A bullet lives at most 70 updates.
    AdvanceTick(e);
    if (OffScreen(e) || e.tick == kBulletLastTick) return RemoveEntity(theWorld, i);
    if (Collides(theWorld, i, focusIndex) == 0) return i;
    entities[focusIndex].latch = 1;  // the angel handles the strike in its next update
    SpawnSmoke(e.x, e.y);
    return RemoveEntity(theWorld, i);
}
