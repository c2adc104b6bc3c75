#include "stage/heart.h"

#include "entities/entity.h"
#include "entities/kinds.h"
#include "entities/world.h"
#include "presentation/draw.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"
#include "effects/effects.h"

namespace {

constexpr int16_t kHeartSpeed = 20;
constexpr HitCircle kHeartCircle{32, 32, 16};
constexpr int32_t kHeartFrames = StripFramesOf(Kind::Heart);
constexpr int16_t kLastUpdateTick = 49;  // the tick of a heart's 50th and last update
constexpr int16_t kRightEdge = 640;
constexpr int16_t kBottomBounce = 480;
constexpr int16_t kTopBounce = -50;

void DrawHeart(const Entity& e) {
    DrawLaidOutFrame(Kind::Heart, Mod(e.tick, kHeartFrames), e.x, e.y);
}

}  // namespace

int16_t SpawnHeart(int16_t x, int16_t y, int16_t shooter) {
    const int16_t i = SpawnAt(Kind::Heart, x, y, kHeartCircle);
    if (i == kNone) return kNone;
    Entity& e = entities[i];
    e.vx = kHeartSpeed;
    e.vy = 0;
    e.tick = 0;
    e.shots = shooter;
    return i;
}

int16_t UpdateHeart(int16_t i) {
    Entity& e = entities[i];
    e.x = static_cast<int16_t>(e.x + e.vx);
    e.y = static_cast<int16_t>(e.y + e.vy);
    if (e.y > kBottomBounce || e.y < kTopBounce) e.vy = static_cast<int16_t>(-e.vy);
    DrawHeart(e);
    // A heart lives at most 50 updates, so its tick never comes near the 16-bit limit.
    const int16_t before = e.tick;
    AdvanceTick(e);
    if (e.x > kRightEdge || before == kLastUpdateTick) return RemoveHeart(i);
    return i;
}

void SparkleAtHeart(int16_t h) {
    const Entity& heart = entities[h];
    SpawnSparkle(static_cast<int16_t>(heart.x + heart.hitX),
                 static_cast<int16_t>(heart.y + heart.hitY));
}

int16_t RemoveHeart(int16_t i) {
    if (entities[i].shots == kShooterAngel) {
        Entity& angel = entities[focusIndex];
        angel.shots = static_cast<int16_t>(angel.shots - 1);
    }
    return Vanish(i, Kind::Heart);
}
