/*
 * Gives kinds their printable names, from a table filled at compile time out of the kind list.
 */
#include "core/kinds.h"

namespace {

struct KindNames {
    const char* names[kKindCount] = {};
    constexpr KindNames() {
#define NUI_KIND_NAME(number, name, ...) names[number] = #name;
        NUI_KIND_LIST(NUI_KIND_NAME)
#undef NUI_KIND_NAME
    }
};

constexpr KindNames kNames;

}  // namespace

const char* KindName(int16_t kind) {
    // Free has no row in the list, so its name is supplied here.
    if (kind == Kind::Free) return "Free";
    return IsKnownKind(kind) ? kNames.names[kind] : "?";
}

bool IsKnownKind(int16_t kind) { return kind >= 1 && kind <= kLastKind; }
