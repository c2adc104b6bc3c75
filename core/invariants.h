#pragma once
// A check of the pool's bookkeeping, for tests and debugging: the display list, the free stack,
// the layer tails and the sprite table's reference counts must tell one consistent story.
// Cheap enough to run after every frame; it allocates nothing unless it finds a problem.

#include <string>

struct World;

// True when everything holds:
//   - the display list from entry 0 ends within 180 steps (no cycle), every entry on it has a
//     kind of the list (core/kinds.h), and the sentinel is entry 0 with kind 0;
//   - every other entry is on the free stack with kind 0; the stack ends, shares no entry with
//     the list, and list and stack together hold all 180 entries;
//   - each layer's tail is on the list (or is the sentinel), no tail stands before the tail of
//     the layer below, and every entity between two tails is of a kind that lives in that layer;
//   - no reference count is negative; the kinds that give their reference back hold exactly
//     one per live entity (the cannonball at least one, since a ball cleared by a lover or the
//     companion keeps its reference), the others at least one per live entity; the message
//     board holds at most one text; the slots of the kinds that draw nothing hold none. (That
//     a slot has a surface exactly when it has references is the player's to check:
//     presentation/frame_list.h.)
// Otherwise false, and *problem (when not null) says what is wrong, naming the entry or slot.
bool CheckPoolInvariants(const World& world, std::string* problem);
