#pragma once
// What the angel shares with the companion, who fights beside her: the angel's phases, which
// the companion asks about, and the part of the screen both keep to.

#include <cstdint>

#include "core/entity.h"

constexpr int16_t kAngelAlive = 0;
constexpr int16_t kAngelDying = 1;

// An angel-sized entity keeps x within 0 to 384 (640 - 256) and y within 0 to 352 (480 - 128).
constexpr int16_t kPlayAreaMaxX = 384;
constexpr int16_t kPlayAreaMaxY = 352;

inline void ClampToPlayArea(Entity& e) {
    if (e.x > kPlayAreaMaxX) e.x = kPlayAreaMaxX;
    if (e.x < 0) e.x = 0;
    if (e.y > kPlayAreaMaxY) e.y = kPlayAreaMaxY;
    if (e.y < 0) e.y = 0;
}
