/*
 * Turns the list of kinds into a table indexed by kind number and runs entities through it.
 * RunHandler reads the entity's kind from the pool, finds its row and calls whichever form of
 * handler the row holds; KindName reads the same table for messages. A kind without a handler ends
 * the program, since the walk would have no index to go on from.
 */
#include "entities/kinds.h"

#include <cstdio>
#include <cstdlib>

#include "entities/entity.h"
#include "menus/settings.h"
#include "menus/title.h"
#include "presentation/message.h"
#include "presentation/scoreboard.h"
#include "stage/angel.h"
#include "stage/battleship.h"
#include "stage/companion.h"
#include "stage/enemies.h"
#include "stage/heart.h"
#include "stage/scenery.h"
#include "stage/stage_script.h"

namespace {

using ReturnsHandler = int16_t (*)(int16_t);
using OwnHandler = void (*)(int16_t);

// One of the two pointers is set: `returns` for a handler that chooses where the walk continues,
// `own` for one that leaves the walk at its own entity.
struct KindRow {
    const char* name = nullptr;
    ReturnsHandler returns = nullptr;
    OwnHandler own = nullptr;
};

struct KindTable {
    KindRow rows[kKindCount];
    constexpr KindTable() : rows{} {
#define NUI_KIND_ROW(number, name, walk, handler) rows[number] = Make##walk(#name, handler);
        NUI_KIND_LIST(NUI_KIND_ROW)
#undef NUI_KIND_ROW
    }
    static constexpr KindRow MakeReturns(const char* name, ReturnsHandler h) {
        KindRow row;
        row.name = name;
        row.returns = h;
        return row;
    }
    static constexpr KindRow MakeOwn(const char* name, OwnHandler h) {
        KindRow row;
        row.name = name;
        row.own = h;
        return row;
    }
};

const KindTable kKinds;

[[noreturn]] void NoHandler(int16_t i, int16_t kind) {
    std::fprintf(stderr, "nuinui: entity %d has kind %d, which has no handler\n", i, kind);
    std::abort();
}

}  // namespace

const char* KindName(int16_t kind) {
    if (kind == Kind::Free) return "Free";
    return IsKnownKind(kind) ? kKinds.rows[kind].name : "?";
}

bool IsKnownKind(int16_t kind) { return kind >= 1 && kind < kKindCount; }

int16_t RunHandler(int16_t i) {
    const int16_t kind = entities[i].kind;
    if (kind == Kind::Free) return i;
    if (!IsKnownKind(kind)) NoHandler(i, kind);
    const KindRow& row = kKinds.rows[kind];
    if (row.returns) return row.returns(i);
    if (row.own) {
        row.own(i);
        return i;
    }
    NoHandler(i, kind);
}
