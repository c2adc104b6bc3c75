#pragma once
// Spawning an entity of a kind the way every spawner starts: its entry at the end of its layer's
// run, a reference on the kind's picture, and for most kinds its place and collision circle.

#include <cstdint>

#include "entities/kinds.h"

struct Game;

// Takes a free entry for the kind in the layer and, when the kind has a picture file, a
// reference on it. -1, changing nothing, when the pool is full.
int16_t SpawnKind(Game& game, int16_t kind, int16_t layer);
inline int16_t SpawnKind(Game& game, int16_t kind) { return SpawnKind(game, kind, LayerOf(kind)); }

// A collision circle: its centre as an offset from the entity's (x, y), and its radius.
struct HitCircle {
    int16_t x;
    int16_t y;
    int16_t radius;
};

// SpawnKind, then the entity at (x, y) with the circle, in the kind's collision group.
int16_t SpawnAt(Game& game, int16_t kind, int16_t layer, int16_t x, int16_t y, HitCircle circle);
inline int16_t SpawnAt(Game& game, int16_t kind, int16_t x, int16_t y, HitCircle circle) {
    return SpawnAt(game, kind, LayerOf(kind), x, y, circle);
}
