/*
 * Checks the entity pool in four stages that share one PoolWalk and stop at the first problem. The
 * display list is walked first, recording the place of each entry; the free stack is then held
 * against those places, the layer tails against the order of the list, and the sprite reference
 * counts against the number of live entities. Each later stage relies on what the earlier ones
 * have established, so their order matters. The world is only read.
 */
#include "core/invariants.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/world.h"

namespace {

constexpr int kEntryCount = kPoolSize - 1;  // entries 1 to 180
constexpr int16_t kSentinel = 0;
static_assert(kSpareLayer == kLayerCount - 1, "the layers of the kinds are those of the pool");

// Whether the kind may stand in the layer's run.
bool MayStandIn(int16_t kind, int layer) {
    // Free is ruled out by name because its row also gives layer 0 and would otherwise pass there.
    return kind != Kind::Free && (LayerOf(kind) == layer || OtherLayerOf(kind) == layer);
}

// What one check has learnt about the pool; fixed arrays, so a passing check allocates nothing.
struct PoolWalk {
    // The inverse of order: for a list 0, 7, 3, order starts {0, 7, 3}, position[7] is 1 and
    // position[3] is 2.
    int16_t position[kPoolSize];  // place on the display list (sentinel 0), -1 = not on it
    int16_t order[kPoolSize];     // the list's entries in order, order[0] = the sentinel
    int listLength = 0;           // entries on the list, the sentinel included
    bool onStack[kPoolSize];
    int stackLength = 0;
    int16_t live[kKindCount];     // live entities per kind
};

// Returns false so that a check can report and leave in one statement. Text beyond 255 characters
// is cut off, and with a null problem nothing is formatted.
[[gnu::format(printf, 2, 3)]] bool Fail(std::string* problem, const char* format, ...) {
    if (problem) {
        char text[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        *problem = text;
    }
    return false;
}

bool IsEntry(int16_t i) { return i >= 1 && i < kPoolSize; }

bool WalkDisplayList(const World& world, PoolWalk& w, std::string* problem) {
    if (world.listHead != kSentinel) {
        return Fail(problem, "the list head is %d, not the sentinel 0", world.listHead);
    }
    if (world.entities[kSentinel].kind != Kind::Free) {
        return Fail(problem, "the sentinel has kind %d", world.entities[kSentinel].kind);
    }
    // The -1 marks must be in place before the walk, which takes any other value as a sign that
    // the entry was already visited.
    for (int16_t& p : w.position) p = -1;
    w.position[kSentinel] = 0;
    w.order[0] = kSentinel;
    w.listLength = 1;
    // Every entry is placed at most once, so the loop ends within 180 steps.
    for (int16_t prev = kSentinel, i = world.entities[kSentinel].next; i != kNone;
         prev = i, i = world.entities[i].next) {
        // Must come before i is used as an index. A link back to the sentinel also ends here,
        // since 0 is not an entry.
        if (!IsEntry(i)) {
            return Fail(problem, "display list: entry %d points at %d, which is no entry", prev, i);
        }
        if (w.position[i] >= 0) {
            return Fail(problem, "display list: a cycle, entry %d points back at entry %d", prev, i);
        }
        const int16_t kind = world.entities[i].kind;
        // The later stages use the kind as an index into the live counts and the kind rows, so an
        // unknown one has to stop the check here.
        if (!IsKnownKind(kind)) {
            return Fail(problem, "display list: entry %d has kind %d, not a kind 1 to %d", i, kind,
                        kLastKind);
        }
        w.position[i] = static_cast<int16_t>(w.listLength);
        w.order[w.listLength++] = i;
    }
    return true;
}

bool WalkFreeStack(const World& world, PoolWalk& w, std::string* problem) {
    for (bool& s : w.onStack) s = false;
    w.stackLength = 0;
    for (int16_t prev = kNone, i = world.freeHead; i != kNone;
         prev = i, i = world.entities[i].next) {
        if (!IsEntry(i)) {
            if (prev == kNone) return Fail(problem, "free stack: the top is %d, which is no entry", i);
            return Fail(problem, "free stack: entry %d points at %d, which is no entry", prev, i);
        }
        // Needs the places left by the display list walk. Together with the cycle test below it
        // ensures that no entry is counted twice.
        if (w.position[i] >= 0) {
            return Fail(problem, "entry %d (%s) is on both the display list and the free stack", i,
                        KindName(world.entities[i].kind));
        }
        if (w.onStack[i]) {
            return Fail(problem, "free stack: a cycle, entry %d points back at entry %d", prev, i);
        }
        if (world.entities[i].kind != Kind::Free) {
            return Fail(problem, "free stack: entry %d has kind %d (%s), not 0", i,
                        world.entities[i].kind, KindName(world.entities[i].kind));
        }
        w.onStack[i] = true;
        ++w.stackLength;
    }
    // The sentinel is taken off the list's length. As list and stack share no entry, a total of
    // 180 proves that every entry is accounted for; a smaller one means some entry is in neither,
    // and the loop names the first.
    if (w.listLength - 1 + w.stackLength == kEntryCount) return true;
    for (int16_t i = 1; i < kPoolSize; ++i) {
        if (w.position[i] < 0 && !w.onStack[i]) {
            return Fail(problem, "entry %d (kind %d) is neither on the display list nor free", i,
                        world.entities[i].kind);
        }
    }
    return Fail(problem, "the list holds %d and the free stack %d entries, not 180 in all",
                w.listLength - 1, w.stackLength);
}

bool CheckLayers(const World& world, const PoolWalk& w, std::string* problem) {
    for (int l = 0; l < kLayerCount; ++l) {
        const int16_t tail = world.layerTail[l];
        // The range is tested before the tail serves as an index. The sentinel passes, having
        // place 0.
        if (tail < 0 || tail >= kPoolSize || w.position[tail] < 0) {
            return Fail(problem, "the tail of layer %d is %d, which is not on the display list", l,
                        tail);
        }
        // Equal places are allowed: a layer whose tail is also that of the layer below has an
        // empty run. The tail below was validated in the previous round.
        if (l > 0 && w.position[tail] < w.position[world.layerTail[l - 1]]) {
            return Fail(problem, "the tail of layer %d (entry %d) stands before that of layer %d "
                        "(entry %d)", l, tail, l - 1, world.layerTail[l - 1]);
        }
    }
    // The entities after the tail of layer L - 1, up to and including the tail of layer L, are
    // the run of layer L.
    int layer = 0;
    // With tails at places 1, 1 and 4 for layers 0 to 2, place 1 belongs to layer 0, layer 1 is
    // empty, and places 2 to 4 belong to layer 2.
    for (int p = 1; p < w.listLength; ++p) {
        while (layer < kLayerCount && p > w.position[world.layerTail[layer]]) ++layer;
        const int16_t i = w.order[p];
        const int16_t kind = world.entities[i].kind;
        // Has to precede the layer test, as the loop above can step past the last layer.
        if (layer == kLayerCount) {
            return Fail(problem, "entry %d (%s) stands after the tail of the last layer", i,
                        KindName(kind));
        }
        if (!MayStandIn(kind, layer)) {
            return Fail(problem, "entry %d (%s) stands in the run of layer %d", i, KindName(kind),
                        layer);
        }
    }
    return true;
}

bool CheckSprites(const World& world, PoolWalk& w, std::string* problem) {
    for (int16_t& n : w.live) n = 0;
    for (int p = 1; p < w.listLength; ++p) ++w.live[world.entities[w.order[p]].kind];
    for (int16_t slot = 0; slot < kSpriteSlotCount; ++slot) {
        const PictureSlot& s = world.sprites[slot];
        // A slot has the number of its kind; a slot beyond the kinds has no live entities to
        // count.
        const int live = slot < kKindCount ? w.live[slot] : 0;
        const char* name = KindName(slot);
        // The Board case below tests only the upper limit, so a negative count must be caught
        // here.
        if (s.refs < 0) return Fail(problem, "slot %d (%s) has %d references", slot, name, s.refs);
        switch (SpriteHoldOf(slot)) {
            case SpriteHold::None:
                if (s.refs != 0) {
                    return Fail(problem, "slot %d (%s) draws nothing but has %d references", slot,
                                name, s.refs);
                }
                break;
            case SpriteHold::Exact:
                if (s.refs != live) {
                    return Fail(problem, "slot %d (%s) has %d references for %d live entities",
                                slot, name, s.refs, live);
                }
                break;
            // References may outlive their entities: with 3 live minions, 5 references pass and 2
            // fail.
            case SpriteHold::AtLeast:
                if (s.refs < live) {
                    return Fail(problem, "slot %d (%s) has %d references for %d live entities",
                                slot, name, s.refs, live);
                }
                break;
            // Live messages are not compared with the count; either 0 or 1 reference passes.
            case SpriteHold::Board:
                if (s.refs > 1) {
                    return Fail(problem, "the message board's slot %d has %d references", slot,
                                s.refs);
                }
                break;
        }
    }
    return true;
}

}  // namespace

bool CheckPoolInvariants(const World& world, std::string* problem) {
    PoolWalk walk;
    // The short-circuit keeps a later stage from reading parts of the walk that a failed one left
    // unfilled.
    return WalkDisplayList(world, walk, problem) && WalkFreeStack(world, walk, problem) &&
           CheckLayers(world, walk, problem) && CheckSprites(world, walk, problem);
}
