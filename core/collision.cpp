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

// An entity's collision circle: its centre wrapped to 16 bits, as the entity's own fields are.
struct Disc {
    int32_t x;
    int32_t y;
    int32_t radius;
};

Disc DiscOf(const Entity& e) {
    return {static_cast<int16_t>(e.x + e.hitX), static_cast<int16_t>(e.y + e.hitY), e.radius};
}

bool Overlap(const Disc& a, const Disc& b) {
    if (a.radius == 0 || b.radius == 0) return false;
    const int32_t dx = a.x - b.x;
    const int32_t dy = a.y - b.y;
    const int32_t s = a.radius + b.radius;
    return dx * dx + dy * dy < s * s;
}

// The first entity of group g on the display list from entry j on (j itself included), or -1.
// Every enemy searches the list each tick, and the autopilot's look-ahead plays over a
// hundred ticks for each tick of the game, so this walk is most of what a search costs. Kept to
// the group test alone it is a short loop that stays in registers (with the circles' test in the
// same loop, a browser's compiler kept the index on the stack). The index is an int, so that it
// is not narrowed and widened again between one entry and the next.
int NextOfGroup(const World& world, int j, int16_t g) {
    while (j != kNone && world.entities[j].group != g) j = world.entities[j].next;
    return j;
}

}  // namespace

int16_t Collides(const World& world, int16_t a, int16_t b) {
    return Overlap(DiscOf(world.entities[a]), DiscOf(world.entities[b])) ? 1 : 0;
}

int16_t FindCollider(const World& world, int16_t e, int16_t g) {
    const Disc searcher = DiscOf(world.entities[e]);
    if (searcher.radius == 0) return kNone;
    for (int j = NextOfGroup(world, world.listHead, g); j != kNone;
         j = NextOfGroup(world, world.entities[j].next, g)) {
        if (Overlap(searcher, DiscOf(world.entities[j]))) return static_cast<int16_t>(j);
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
