#pragma once
// Collision circles, the first-collider search, directions and aimed velocities.

#include <cstdint>

struct World;

// 1 when the two entities' circles overlap (strictly; touching circles do not), else 0.
// An entity of radius 0 collides with nothing.
int16_t Collides(const World& world, int16_t a, int16_t b);
// The first entity of group g on the display list whose circle overlaps e's, or -1.
int16_t FindCollider(const World& world, int16_t e, int16_t g);
// Direction of (dx, dy) in whole degrees 0 to 359, screen axes (0 right, 90 down).
// The quotient dy / |dx| is formed in single precision.
int16_t AngleTo(float dx, float dy);
// (ax - bx)^2 + (ay - by)^2 in 32 bits, each argument taken as a rounded 32-bit integer.
int32_t DistanceSquared(double ax, double ay, double bx, double by);

struct Velocity {
    int16_t vx;
    int16_t vy;
};
// Velocity of a shot from (fromX, fromY) towards (toX, toY), turned by offset degrees, at speed
// pixels per frame.
Velocity AimVelocity(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t offset,
                     int32_t speed);
