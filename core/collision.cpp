/*
 * Works out whether the collision circles of entities overlap, and turns offsets into directions
 * and velocities. The collider search runs the pairwise circle test along the display list, and
 * aiming builds on the direction in whole degrees. Nothing here changes the world.
 */
#include "core/collision.h"

#include <cmath>

#include "core/entity.h"
#include "core/world.h"
#include "core/numeric.h"

namespace {
constexpr double kDegreesPerRadian = 180.0 / kPi;
constexpr int32_t kFullTurn = 360;
constexpr int16_t kStraightDown = 90;
constexpr int16_t kStraightUp = 270;
}  // namespace

int16_t Collides(const World& world, int16_t a, int16_t b) {
    const Entity& ea = world.entities[a];
    const Entity& eb = world.entities[b];
    if (ea.radius == 0 || eb.radius == 0) return 0;
    const int16_t ax = static_cast<int16_t>(ea.x + ea.hitX);
    const int16_t ay = static_cast<int16_t>(ea.y + ea.hitY);
    const int16_t bx = static_cast<int16_t>(eb.x + eb.hitX);
    const int16_t by = static_cast<int16_t>(eb.y + eb.hitY);
    const int32_t dx = ax - bx;
    const int32_t dy = ay - by;
    const int32_t s = ea.radius + eb.radius;
    // Comparing squares needs no root: two circles of radius 16 overlap with centres 31 apart (961
    // < 1024) but not at 32.
    return dx * dx + dy * dy < s * s ? 1 : 0;
}

// The entity e is not skipped, so a search of its own group can return e itself.
int16_t FindCollider(const World& world, int16_t e, int16_t g) {
    for (int16_t j = world.listHead; j != kNone; j = world.entities[j].next) {
        if (world.entities[j].group == g && Collides(world, e, j) == 1) return j;
    }
    return kNone;
}

int16_t AngleTo(float dx, float dy) {
    // Keeps the quotient below from dividing by zero; a zero vector counts as straight down.
    if (dx == 0.0f) return dy < 0.0f ? kStraightUp : kStraightDown;
    const float quotient = dy / std::fabs(dx);
    const double t = std::atan(static_cast<double>(quotient));
    // The added turn keeps the value positive before the remainder: (1, -1) gives -45 + 360 = 315.
    if (dx > 0.0f) return static_cast<int16_t>(Mod(RoundHalfEven(t * kDegreesPerRadian + 360.0), kFullTurn));
    // The quotient used |dx|, so the angle is mirrored for the left half: (-1, -1) gives 180 + 45
    // = 225.
    return static_cast<int16_t>(Mod(RoundHalfEven(180.0 - t * kDegreesPerRadian), kFullTurn));
}

int32_t DistanceSquared(double ax, double ay, double bx, double by) {
    const int32_t dx = RoundHalfEven(ax) - RoundHalfEven(bx);
    const int32_t dy = RoundHalfEven(ay) - RoundHalfEven(by);
    return dx * dx + dy * dy;
}

Velocity AimVelocity(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t offset,
                     int32_t speed) {
    const int32_t a = AngleTo(static_cast<float>(toX - fromX), static_cast<float>(toY - fromY)) + offset;
    return {Round16(std::cos(Radians(a)) * speed), Round16(std::sin(Radians(a)) * speed)};
}
