// The table of kinds with their handlers, and the walk that runs them: the one place that knows
// every behaviour of the game. The handlers are the ones the rows of core/kinds.h name,
// declared here from the same rows, so that a new kind's handler needs no line here.

#include <cstdio>
#include <cstdlib>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/world.h"
#include "game/frame.h"
#include "presentation/frame_list.h"

// A handler runs one update of entity i and returns the index from which the walk continues:
// its own index while the entity lives (or when it removed others but not itself), the
// predecessor RemoveEntity gave back once it has removed itself.
#define NUI_DECLARE_HANDLER(number, name, layers, group, circle, picture, holds, sound, aim, \
                            handler)                                                         \
    int16_t handler(Game& game, int16_t i);
NUI_KIND_LIST(NUI_DECLARE_HANDLER)
#undef NUI_DECLARE_HANDLER

namespace {

using Handler = int16_t (*)(Game& game, int16_t i);

// Row k is kind k (the rows are numbered in order); row 0, the sentinel, does nothing.
constexpr Handler kHandlers[kKindCount] = {
    nullptr,
#define NUI_KIND_HANDLER(number, name, layers, group, circle, picture, holds, sound, aim, \
                         handler)                                                         \
    handler,
    NUI_KIND_LIST(NUI_KIND_HANDLER)
#undef NUI_KIND_HANDLER
};

[[noreturn]] void NoHandler(int16_t i, int16_t kind) {
    std::fprintf(stderr, "nuinui: entity %d has kind %d, which has no handler\n", i, kind);
    std::abort();
}

// Runs the handler of entity i and returns the index from which the walk continues. The
// sentinel (kind 0) does nothing. A kind outside the list can only come from a programming
// error: it stops the program with a message.
int16_t RunHandler(Game& game, int16_t i) {
    const int16_t kind = game.world.entities[i].kind;
    if (kind == Kind::Free) return i;
    if (!IsKnownKind(kind)) NoHandler(i, kind);
    return kHandlers[kind](game, i);
}

}  // namespace

void UpdateEntities(Game& game) {
    int16_t i = game.world.listHead;
    while (i != kNone) {
        i = RunHandler(game, i);
        if (i != kNone) i = game.world.entities[i].next;
    }
}
