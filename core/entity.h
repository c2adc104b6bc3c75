#pragma once
// The entity pool and the display list. Every object of every screen is an Entity in one fixed
// pool; the live ones form a singly linked list from the sentinel entry 0, ordered by layer
// (0 to 8) and, within a layer, by order of spawning. The list order is both the update order
// and the painting order. Free entries wait on a last-in, first-out stack linked through `next`.

#include <cstdint>

struct Entity {
    int16_t kind;    // 0 = free entry or the sentinel; else a kind of core/kinds.h
    int16_t phase;   // sub-state of the kinds with several behaviours
    int16_t next;    // next entity on the display list, or next free entry; -1 = end
    int16_t x;
    int16_t y;
    int16_t vx;
    int16_t vy;
    int16_t tick;    // frame counter, animation phase, stage clock or picture variant
    int16_t hitX;    // collision centre, as an offset from (x, y)
    int16_t hitY;
    int16_t radius;  // 0 = takes part in no collision
    int16_t group;   // collision group (Group in core/kinds.h)
    int16_t hits;
    int16_t latch;
    int16_t shots;
};

constexpr int16_t kPoolSize = 181;   // entry 0 is the sentinel
constexpr int16_t kLayerCount = 9;   // layers 0 to 8
constexpr int16_t kNone = -1;        // "no entity"

// The pool itself lives in the world record (core/world.h).
struct World;

// One update more: the entity's tick advances by one.
inline void AdvanceTick(Entity& e) { e.tick = static_cast<int16_t>(e.tick + 1); }
// The same for a tick that only picks a phase of a cycle of updates (or of a divisor of it):
// once past the cycle it is wound back by one whole cycle, so it never nears the 16-bit limit
// and the phase never skips.
inline void AdvanceTickWithin(Entity& e, int16_t cycle) {
    AdvanceTick(e);
    if (e.tick > cycle) e.tick = static_cast<int16_t>(e.tick - cycle);
}

// Empties the display list and puts all 180 entries on the free stack. Touches only kind and next.
void ResetEntities(World& world);
// Takes the top free entry for an entity of the kind, linked at the end of its layer's run.
// Sets only kind and next: every other field keeps what the previous occupant left.
// Returns the index, or -1 (changing nothing) when the pool is full.
int16_t SpawnEntity(World& world, int16_t kind, int16_t layer);
// Unlinks the entity and pushes its entry on the free stack. Returns its predecessor on the
// list; -1 (changing nothing) when it is not on the list; listHead when index is -1.
int16_t RemoveEntity(World& world, int16_t index);
