/*
 * Threads two chains through the one next field: the display list, which starts at sentinel entry
 * 0, and a stack of free entries. Spawning moves an entry from the stack to the end of its layer's
 * run; removing pushes it back. ResetEntities has to run first, since it builds both chains.
 */
#include "core/entity.h"

#include "core/world.h"

namespace {
constexpr int16_t kFirstEntry = 1;
constexpr int16_t kLastEntry = kPoolSize - 1;
}  // namespace

void ResetEntities(World& world) {
    world.freeHead = kFirstEntry;
    for (int16_t i = kFirstEntry; i < kLastEntry; ++i) {
        world.entities[i].kind = 0;
        world.entities[i].next = static_cast<int16_t>(i + 1);
    }
    world.entities[kLastEntry].kind = 0;
    world.entities[kLastEntry].next = kNone;
    world.listHead = 0;
    world.entities[0].kind = 0;
    world.entities[0].next = kNone;
    for (int16_t& tail : world.layerTail) tail = 0;
}

int16_t SpawnEntity(World& world, int16_t kind, int16_t layer) {
    const int16_t i = world.freeHead;
    if (i == kNone) return kNone;
    world.freeHead = world.entities[i].next;
    world.entities[i].kind = kind;
    const int16_t after = world.layerTail[layer];
    world.entities[i].next = world.entities[after].next;
    world.entities[after].next = i;
    // The new entity ends its layer's run, and also every empty layer above that shared the tail.
    for (int16_t l = layer; l < kLayerCount; ++l) {
        if (world.layerTail[l] == after) world.layerTail[l] = i;
    }
    return i;
}

int16_t RemoveEntity(World& world, int16_t index) {
    // The last node's next is also kNone, so the search below would match it and index with -1.
    if (index == kNone) return world.listHead;
    int16_t p = world.listHead;
    while (world.entities[p].next != index) {
        p = world.entities[p].next;
        if (p == kNone) return kNone;
    }
    world.entities[p].next = world.entities[index].next;
    for (int16_t& tail : world.layerTail) {
        // If that empties the layer, p is a lower layer's tail or the sentinel, just what an empty
        // layer holds.
        if (tail == index) tail = p;
    }
    world.entities[index].kind = 0;
    world.entities[index].next = world.freeHead;
    world.freeHead = index;
    return p;
}
