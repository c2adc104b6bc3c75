/*
 * Moves, draws and retires hearts, and keeps the angel's shot count in step with their removal. A
 * heart stores its shooter in shots. Each update moves, draws and ages it, and past the right edge
 * or after its last tick passes it to RemoveHeart, where the stored shooter decides whether the
 * angel's own shots goes down.
 */
#include "stage/heart.h"

#include "core/entity.h"
#include "core/kinds.h"
#include "core/world.h"
#include "presentation/frame_list.h"
#include "presentation/draw.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"
#include "effects/effects.h"

namespace {

constexpr int16_t kHeartSpeed = 20;
constexpr int32_t kHeartFrames = StripFramesOf(Kind::Heart);
constexpr int16_t kLastUpdateTick = 49;  // the tick of a heart's 50th and last update
constexpr int16_t kRightEdge = 640;
constexpr int16_t kBottomBounce = 480;
constexpr int16_t kTopBounce = -50;

void DrawHeart(Game& game, const Entity& e) {
    DrawLaidOutFrame(game, Kind::Heart, Mod(e.tick, kHeartFrames), e.x, e.y);
}

}  // namespace

// Only stores the shooter; the angel's count is not raised here.
int16_t SpawnHeart(Game& game, int16_t x, int16_t y, int16_t shooter) {
    return Place(game, Kind::Heart, x, y, [&](Entity& e) {
        e.vx = kHeartSpeed;
        e.vy = 0;
        e.shots = shooter;
    });
}

int16_t UpdateHeart(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    e.x = static_cast<int16_t>(e.x + e.vx);
    e.y = static_cast<int16_t>(e.y + e.vy);
    if (e.y > kBottomBounce || e.y < kTopBounce) e.vy = static_cast<int16_t>(-e.vy);
    DrawHeart(game, e);
    // A heart lives at most 50 updates, so its tick never comes near the 16-bit limit.
    const int16_t before = e.tick;
    AdvanceTick(e);
    // Tested after drawing, so a heart still shows on its final update; x of 640 stays, 641 goes.
    if (e.x > kRightEdge || before == kLastUpdateTick) return RemoveHeart(game, i);
    return i;
}

void SparkleAtHeart(Game& game, int16_t h) {
    World& world = game.world;
    const Entity& heart = world.entities[h];
    SpawnSparkle(game, static_cast<int16_t>(heart.x + heart.hitX),
                 static_cast<int16_t>(heart.y + heart.hitY));
}

int16_t RemoveHeart(Game& game, int16_t i) {
    World& world = game.world;
    // The shooter must be read before Vanish, while i still names this heart.
    if (world.entities[i].shots == kShooterAngel) {
        Entity& angel = world.entities[world.focusIndex];
        angel.shots = static_cast<int16_t>(angel.shots - 1);
    }
    return Vanish(game, i, Kind::Heart);
}
