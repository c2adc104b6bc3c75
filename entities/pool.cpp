/*
 * Threads two lists through the one `next` field: the stack of free entries and the display list,
 * which starts at the sentinel, entry 0. Spawning moves an entry from the first to the second,
 * removing moves it back.
 */
#include "entities/entity.h"

#include "entities/world.h"

namespace {
constexpr int16_t kFirstEntry = 1;
constexpr int16_t kLastEntry = kPoolSize - 1;
}  // namespace

void ResetEntities() {
    freeHead = kFirstEntry;
    for (int16_t i = kFirstEntry; i < kLastEntry; ++i) {
        entities[i].kind = 0;
        entities[i].next = static_cast<int16_t>(i + 1);
    }
    entities[kLastEntry].kind = 0;
    entities[kLastEntry].next = kNone;
    listHead = 0;
    entities[0].kind = 0;
    entities[0].next = kNone;
    for (int16_t& tail : layerTail) tail = 0;
}

int16_t SpawnEntity(int16_t kind, int16_t layer) {
    const int16_t i = freeHead;
    if (i == kNone) return kNone;
    freeHead = entities[i].next;
    entities[i].kind = kind;
    const int16_t after = layerTail[layer];
    entities[i].next = entities[after].next;
    entities[after].next = i;
    // The new entity ends its layer's run, and also every empty layer above that shared the tail.
    for (int16_t l = layer; l < kLayerCount; ++l) {
        // With all tails 0, a spawn in layer 4 moves tails 4 and up; one in layer 2 then moves
        // only tails 2 and 3.
        if (layerTail[l] == after) layerTail[l] = i;
    }
    return i;
}

// Returns the predecessor, whose `next` is now the removed entry's successor.
int16_t RemoveEntity(int16_t index) {
    if (index == kNone) return listHead;
    int16_t p = listHead;
    while (entities[p].next != index) {
        p = entities[p].next;
        if (p == kNone) return kNone;
    }
    entities[p].next = entities[index].next;
    for (int16_t& tail : layerTail) {
        if (tail == index) tail = p;
    }
    entities[index].kind = 0;
    entities[index].next = freeHead;
    freeHead = index;
    return p;
}
