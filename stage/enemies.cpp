/*
 * Runs the stage's smaller enemies and what they let loose, from spawn to removal. Transports drop
 * minions, minions fire bullets, and a minion or transport downed by hearts releases lovers that
 * fly towards the angel. Each update moves the entity, draws it, advances its tick, tests whether
 * it has left and then looks for collisions, so one that leaves neither scores nor strikes in that
 * update. Bullets and lovers find the angel through world.focusIndex, which must be set before
 * either is spawned. Results go back through the shared world: score, loveCount and the angel's
 * latch.
 */
#include "stage/enemies.h"

#include "core/collision.h"
#include "core/entity.h"
#include "core/kinds.h"
#include "core/numeric.h"
#include "core/world.h"
#include "presentation/frame_list.h"
#include "presentation/draw.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"
#include "stage/heart.h"
#include "effects/effects.h"

namespace {

// Minion.
constexpr int32_t kMinionSpeedRange = 10;
constexpr int32_t kMinionSpeedXBase = 25;  // vx -25 to -16
constexpr int32_t kMinionSpeedYBase = 5;   // vy -5 to 4
constexpr int16_t kMinionCentre = 48;  // also where it fires from
constexpr int32_t kMinionFrames = StripFramesOf(Kind::Minion);
constexpr int16_t kMinionTurnRightOf = 640;
constexpr int16_t kMinionBandBottom = 400;
constexpr int16_t kMinionBandTop = 0;
constexpr int16_t kMinionLastTick = 50;  // removed once its tick passes this
constexpr int16_t kMinionGoneLeftOf = -50;
// One chance in this many per update, indexed by difficulty, so a smaller number means more fire.
constexpr int32_t kMinionFireChance[kDifficultyCount] = {45, 30, 15};

// Transport.
constexpr int32_t kTransportSpeedRange = 10;
constexpr int32_t kTransportSpeedXBase = 10;  // vx -10 to -1
constexpr int32_t kTransportSpeedYBase = 5;   // vy -5 to 4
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
constexpr int32_t kLoverFrames = StripFramesOf(Kind::Lover);

// Bullet.
constexpr int32_t kBulletSpeed = 15;
constexpr int32_t kBulletHalfSize = 16;  // drawn up and left of its centre
constexpr int32_t kBulletFrames = StripFramesOf(Kind::Bullet);
constexpr int16_t kBulletLastTick = 70;
// Kept squared so that it compares directly with DistanceSquared, without a root.
constexpr int32_t kBulletRefusalSquared = 80 * 80;  // no bullet fired within 80 pixels

// The screen that lovers and bullets may stay on.
constexpr int16_t kLeftLimit = -50;
constexpr int16_t kRightLimit = 640;
constexpr int16_t kTopLimit = -50;
constexpr int16_t kBottomLimit = 480;

const Entity& Angel(const World& world) { return world.entities[world.focusIndex]; }

// The index is used as it stands, so world.difficulty must lie within 0 to kDifficultyCount - 1.
int32_t ByDifficulty(const World& world, const int32_t (&chances)[kDifficultyCount]) {
    return chances[world.difficulty];
}

void Move(Entity& e) {
    e.x = static_cast<int16_t>(e.x + e.vx);
    e.y = static_cast<int16_t>(e.y + e.vy);
}

// A start velocity drawn at random, vx first: each component from -base to range - 1 - base.
void RandomVelocity(World& world, Entity& e, int32_t range, int32_t xBase, int32_t yBase) {
    // Separate statements fix the order of the two draws. Swapping them would give a different
    // game from the same seed and break the replay of recorded keys.
    const int32_t vx = RandomBelow(world.random, range);
    e.vx = static_cast<int16_t>(vx - xBase);
    const int32_t vy = RandomBelow(world.random, range);
    e.vy = static_cast<int16_t>(vy - yBase);
}

// The limits themselves still count as on screen: x = 640 stays, x = 641 leaves.
bool OffScreen(const Entity& e) {
    return e.x < kLeftLimit || e.x > kRightLimit || e.y < kTopLimit || e.y > kBottomLimit;
}

void DrawMinion(Game& game, const Entity& e) {
    DrawLaidOutFrame(game, Kind::Minion, Mod(e.tick, kMinionFrames), e.x, e.y);
}

void DrawTransport(Game& game, const Entity& e) {
    // The strip is divided by its full frame count, but the tick alternates between frames 0 and
    // 1.
    DrawStripFrame(game, Kind::Transport, kTransportFrames, Mod(e.tick, kTransportShownFrames), e.x,
                   e.y);
}

void DrawLover(Game& game, const Entity& e) {
    DrawStripFrame(game, Kind::Lover, kLoverFrames, Mod(e.tick, kLoverFrames), e.x, e.y);
}

void DrawBullet(Game& game, const Entity& e) {
    DrawLaidOutFrame(game, Kind::Bullet, Mod(e.tick, kBulletFrames), e.x - kBulletHalfSize,
                     e.y - kBulletHalfSize);
}

// A downed transport lets four lovers go from around its middle.
void ReleaseTransportLovers(Game& game, const Entity& e) {
    World& world = game.world;
    for (int n = 0; n < kTransportLovers; ++n) {
        // Drawn in two statements to keep the random order fixed. Each offset runs from 100 to
        // 149: r1 = 0.5 gives 100 + 25 = 125 pixels right of the transport's corner.
        const double r1 = Random(world.random);
        const double r2 = Random(world.random);
        const int32_t loverX = e.x + kTransportLoverOffset + Floor(r1 * kTransportLoverSpread);
        const int32_t loverY = e.y + kTransportLoverOffset + Floor(r2 * kTransportLoverSpread);
        SpawnLover(game, static_cast<int16_t>(loverX), static_cast<int16_t>(loverY));
    }
}

}  // namespace

int16_t SpawnMinion(Game& game, int16_t x, int16_t y) {
    return Place(game, Kind::Minion, x, y, [&](Entity& e) {
        RandomVelocity(game.world, e, kMinionSpeedRange, kMinionSpeedXBase, kMinionSpeedYBase);
    });
}

int16_t SpawnTransport(Game& game, int16_t x, int16_t y) {
    return Place(game, Kind::Transport, x, y, [&](Entity& e) {
        RandomVelocity(game.world, e, kTransportSpeedRange, kTransportSpeedXBase,
                       kTransportSpeedYBase);
        e.hits = 0;
    });
}

int16_t SpawnLover(Game& game, int16_t x, int16_t y) {
    return Place(game, Kind::Lover, x, y, [&](Entity& e) {
        // Aimed at the angel's top-left corner, not its collision centre.
        const Entity& angel = Angel(game.world);
        // The course is set once, here. Later updates just add this velocity, so a lover does not
        // follow an angel that moves away.
        const Velocity v = AimVelocity(x, y, angel.x, angel.y, 0, kLoverSpeed);
        e.vx = v.vx;
        e.vy = v.vy;
    });
}

int16_t SpawnBullet(Game& game, int16_t x, int16_t y) {
    const Entity& angel = Angel(game.world);
    // Refused before a place is asked for, and callers may ignore the kNone. The distance runs to
    // the angel's top-left corner, although the aim below is at the collision centre. From 60
    // across and 50 down, 3600 + 2500 = 6100 is under 6400 and refused; exactly 80 pixels is
    // allowed.
    if (DistanceSquared(x, y, angel.x, angel.y) < kBulletRefusalSquared) return kNone;
    return Place(game, Kind::Bullet, x, y, [&](Entity& e) {
        const Velocity v =
            AimVelocity(x, y, angel.x + angel.hitX, angel.y + angel.hitY, 0, kBulletSpeed);
        e.vx = v.vx;
        e.vy = v.vy;
    });
}

int16_t UpdateMinion(Game& game, int16_t i) {
    World& world = game.world;
    const int32_t fireChance = ByDifficulty(world, kMinionFireChance);
    Entity& e = world.entities[i];
    Move(e);
    if (e.x > kMinionTurnRightOf) e.vx = static_cast<int16_t>(-e.vx);
    // Turning after the move lets a minion overshoot by one step. From y = 398 with vy 4 it
    // reaches 402, turns, and is back at 398 in the next update.
    if (e.y > kMinionBandBottom || e.y < kMinionBandTop) e.vy = static_cast<int16_t>(-e.vy);
    DrawMinion(game, e);
    if (OneIn(world.random, fireChance)) {
        SpawnBullet(game, static_cast<int16_t>(e.x + kMinionCentre),
                    static_cast<int16_t>(e.y + kMinionCentre));
    }
    // A minion lives at most 51 updates.
    AdvanceTick(e);
    if (e.tick > kMinionLastTick || e.x < kMinionGoneLeftOf) return RemoveEntity(world, i);
    const int16_t h = FindCollider(world, i, kHeartGroup);
    if (h == kNone) return i;
    world.score += 1;
    PlayEffect(game, SoundOf(Kind::Minion));
    // The sparkle takes its place from the heart, and the lover below from the minion, so both
    // come before the removals.
    SparkleAtHeart(game, h);
    SpawnLover(game, e.x, e.y);
    RemoveHeart(game, h);
    return RemoveEntity(world, i);
}

int16_t UpdateTransport(Game& game, int16_t i) {
    World& world = game.world;
    const int32_t dropChance = ByDifficulty(world, kTransportDropChance);
    Entity& e = world.entities[i];
    Move(e);
    if (e.y < kTransportBandTop || e.y > kTransportBandBottom) e.vy = static_cast<int16_t>(-e.vy);
    DrawTransport(game, e);
    if (OneIn(world.random, dropChance)) {
        SpawnMinion(game, static_cast<int16_t>(e.x + kTransportDropX),
                    static_cast<int16_t>(e.y + kTransportDropY));
    }
    // A transport always drifts left and leaves within about 900 updates.
    AdvanceTick(e);
    // Vanish also gives back the reference on the picture, which RemoveEntity alone would keep.
    if (e.x < kTransportGoneLeftOf) return Vanish(game, i, Kind::Transport);
    const int16_t h = FindCollider(world, i, kHeartGroup);
    if (h == kNone) return i;
    e.hits = static_cast<int16_t>(e.hits + 1);
    PlayEffect(game, SoundOf(Kind::Transport));
    SparkleAtHeart(game, h);
    RemoveHeart(game, h);
    // One heart is taken per update at most. The 30th leaves hits at 30 and the transport flies
    // on; the 31st makes it 31 and downs it.
    if (e.hits <= kTransportHeartsTaken) return i;
    world.score += 1;
    ReleaseTransportLovers(game, e);
    return Vanish(game, i, Kind::Transport);
}

int16_t UpdateLover(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    Move(e);
    DrawLover(game, e);
    // A lover flies at least 9 pixels a frame along one axis, so it leaves long before its tick
    // could grow large.
    AdvanceTick(e);
    if (OffScreen(e)) return RemoveEntity(world, i);
    // The result is ignored because a lover survives clearing a shot and can clear another in its
    // next update.
    ClearOneShot(game, i);
    if (Collides(world, i, world.focusIndex) == 0) return i;
    PlayEffect(game, SoundOf(Kind::Lover));
    world.score += 1;
    // SummonCompanion acts once this passes 20, then sets it to -100, so the first companion takes
    // 21 catches and the next one 121 more.
    world.loveCount = static_cast<int16_t>(world.loveCount + 1);
    return RemoveEntity(world, i);
}

// Shared by lovers and the companion: removes one enemy shot touching entity i and reports whether
// there was one, which the companion counts towards its farewell.
bool ClearOneShot(Game& game, int16_t i) {
    World& world = game.world;
    const int16_t s = FindCollider(world, i, kShotGroup);
    if (s == kNone) return false;
    // This refers to the shot's own slot, so the smoke must be placed before the shot is removed.
    const Entity& shot = world.entities[s];
    if (shot.kind == Kind::Cannonball) {
        SpawnBigSmoke(game, shot.x, shot.y);
    } else {
        SpawnSmoke(game, shot.x, shot.y);
    }
    RemoveEntity(world, s);
    return true;
}

int16_t UpdateBullet(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    Move(e);
    DrawBullet(game, e);
    // A bullet lives at most 70 updates.
    AdvanceTick(e);
    // Equality is enough for the age test because the tick rises by one per update and so cannot
    // skip 70.
    if (OffScreen(e) || e.tick == kBulletLastTick) return RemoveEntity(world, i);
    if (Collides(world, i, world.focusIndex) == 0) return i;
    world.entities[world.focusIndex].latch = 1;  // the angel handles the strike in its next update
    SpawnSmoke(game, e.x, e.y);
    // Unlike a cannonball, a bullet is used up by its strike. Several striking before the angel's
    // next update set the same latch and count as one strike.
    return RemoveEntity(world, i);
}
