#include "stage/companion.h"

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
#include "stage/angel_shared.h"
#include "stage/enemies.h"
#include "stage/heart.h"
#include "effects/effects.h"

namespace {

constexpr int16_t kArriving = 0;
constexpr int16_t kFighting = 1;
constexpr int16_t kFalling = 2;

// More than this many caught lovers bring the companion; the count then starts again far below.
constexpr int16_t kSummonAbove = 20;
constexpr int16_t kCountAfterSummon = -100;
constexpr int16_t kArrivalX = -60;
constexpr int16_t kArrivalY = 200;

constexpr int16_t kCentre = 48;  // collision centre offset, both axes

// Two frames of the laid-out frame width, side by side.
constexpr int32_t kFrameSize = FrameWidthOf(Kind::Companion);
constexpr int32_t kFrames = StripFramesOf(Kind::Companion);

constexpr int16_t kArriveStep = 10;
constexpr int16_t kFightFromX = 100;  // passing this x ends the arrival
constexpr int16_t kWalkStep = 15;
constexpr int32_t kWalkChance = 4;
constexpr int32_t kFireChance = 10;
constexpr int16_t kHeartOffsetX = 32;
constexpr int16_t kHeartOffsetY = 15;
constexpr int16_t kShotsBeforeFarewell = 10;  // the shot after these ends the fight

constexpr int16_t kFallStep = 5;
constexpr int32_t kSmokeChance = 5;
constexpr int32_t kSmokeSpread = 30;  // puffs land within 15 pixels of the collision centre
constexpr int32_t kSmokeHalfSpread = 15;
constexpr int32_t kTearChance = 5;
constexpr int16_t kTearOffsetX = 78;  // the angel's eye
constexpr int16_t kTearOffsetY = 54;
constexpr int16_t kGoneBelowY = 480;

// The tick only picks one of two frames: it cycles through 30000 updates, a multiple of the two.
constexpr int16_t kTickCycle = 30000;

const Entity& Angel(const World& world) { return world.entities[world.focusIndex]; }

void DrawCompanion(Game& game, const Entity& e) {
    World& world = game.world;
    Blit(game, Kind::Companion, e.x, e.y, kFrameSize, world.sprites[Kind::Companion].height,
         Mod(e.tick, kFrames) * kFrameSize, 0);
}

void Step(int16_t& coordinate, int16_t by) { coordinate = static_cast<int16_t>(coordinate + by); }

void Wander(World& world, Entity& e) {
    if (OneIn(world.random, kWalkChance)) Step(e.x, -kWalkStep);
    if (OneIn(world.random, kWalkChance)) Step(e.x, kWalkStep);
    if (OneIn(world.random, kWalkChance)) Step(e.y, -kWalkStep);
    if (OneIn(world.random, kWalkChance)) Step(e.y, kWalkStep);
    ClampToPlayArea(e);
}

void SayFarewell(Game& game) { ShowMessage(game, {TextId::kFarewell1, TextId::kFarewell2}); }

}  // namespace

void SummonCompanion(Game& game) {
    World& world = game.world;
    if (world.loveCount > kSummonAbove) {
        SpawnCompanion(game, kArrivalX, kArrivalY);
        world.loveCount = kCountAfterSummon;
    }
}

int16_t SpawnCompanion(Game& game, int16_t x, int16_t y) {
    return Place(game, Kind::Companion, x, y, [&](Entity& e) {
        ShowMessage(game, {TextId::kGreeting});
        e.vx = 0;
        e.vy = 0;
        e.phase = kArriving;
        e.hits = 0;
    });
}

int16_t UpdateCompanion(Game& game, int16_t i) {
    World& world = game.world;
    switch (world.entities[i].phase) {
        case kArriving: return CompanionArrive(game, i);
        case kFighting: return CompanionFight(game, i);
        case kFalling: return CompanionFall(game, i);
        default: return i;
    }
}

int16_t CompanionArrive(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    Step(e.x, kArriveStep);
    if (e.x > kFightFromX) {
        ReleaseSprite(game, kMessageSlot);  // takes the greeting off the board
        e.phase = kFighting;
    }
    DrawCompanion(game, e);
    AdvanceTickWithin(e, kTickCycle);
    return i;
}

int16_t CompanionFight(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    Wander(world, e);
    if (OneIn(world.random, kFireChance)) {
        SpawnHeart(game, static_cast<int16_t>(e.x + kHeartOffsetX),
                   static_cast<int16_t>(e.y + kHeartOffsetY), kShooterCompanion);
    }
    DrawCompanion(game, e);
    AdvanceTickWithin(e, kTickCycle);
    if (ClearOneShot(game, i)) {
        e.hits = static_cast<int16_t>(e.hits + 1);
        if (e.hits > kShotsBeforeFarewell) {
            if (Angel(world).phase == kAngelAlive) SayFarewell(game);
            e.phase = kFalling;
        }
    }
    return i;
}

int16_t CompanionFall(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    DrawCompanion(game, e);
    AdvanceTickWithin(e, kTickCycle);
    Step(e.y, kFallStep);
    if (OneIn(world.random, kSmokeChance)) {
        const double r1 = Random(world.random);
        const double r2 = Random(world.random);
        const int32_t smokeX = e.x + Floor(r1 * kSmokeSpread) - kSmokeHalfSpread + kCentre;
        const int32_t smokeY = e.y + Floor(r2 * kSmokeSpread) - kSmokeHalfSpread + kCentre;
        SpawnSmoke(game, static_cast<int16_t>(smokeX), static_cast<int16_t>(smokeY));
    }
    // This number is drawn on every falling update, whatever becomes of the angel.
    const bool tearChance = OneIn(world.random, kTearChance);
    const Entity& angel = Angel(world);
    if (tearChance && angel.phase == kAngelAlive) {
        SpawnTear(game, static_cast<int16_t>(angel.x + kTearOffsetX),
                  static_cast<int16_t>(angel.y + kTearOffsetY));
    }
    if (e.y > kGoneBelowY) {
        // Takes the farewell off the board. The companion's own reference on its picture is kept
        // until the next screen change.
        ReleaseSprite(game, kMessageSlot);
        return RemoveEntity(world, i);
    }
    return i;
}
