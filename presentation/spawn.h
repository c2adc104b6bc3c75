#pragma once
// The one opening of every spawner: an entry for the kind at the end of its layer's run and a
// reference on the kind's picture; for a kind with a collision circle (core/kinds.h) also
// its place, its circle and group and a tick of 0. What the kind's own spawner adds comes after,
// in `setUp`, which is called only when the entity was made: a full pool changes nothing and
// gives -1.

#include <cstdint>
#include <type_traits>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/world.h"
#include "presentation/frame_list.h"

namespace spawn_detail {
// The entry and the picture, nothing else; -1 when the pool is full.
int16_t TakeEntry(Game& game, int16_t kind, int16_t layer);
// The place, the kind's circle and group, and the tick of a placed kind.
void PlaceEntity(Entity& e, int16_t kind, int16_t x, int16_t y);

// Calls setUp(entity) or setUp(entity, index), whichever it takes.
template <typename SetUp>
void RunSetUp(Game& game, int16_t i, SetUp& setUp) {
    Entity& e = game.world.entities[i];
    if constexpr (std::is_invocable_v<SetUp&, Entity&>) {
        setUp(e);
    } else {
        setUp(e, i);
    }
}
}  // namespace spawn_detail

// What a spawner adds nothing to.
constexpr auto kNothingMore = [](Entity&) {};

// A kind without a circle (menus, boards, the stage script): the entry and the picture only;
// every other field keeps what the entry's last occupant left unless setUp sets it.
template <typename SetUp = decltype(kNothingMore)>
int16_t SpawnKind(Game& game, int16_t kind, SetUp setUp = kNothingMore) {
    const int16_t i = spawn_detail::TakeEntry(game, kind, LayerOf(kind));
    if (i != kNone) spawn_detail::RunSetUp(game, i, setUp);
    return i;
}

// A kind with a circle at (x, y), in the layer given (one of the kind's two).
template <typename SetUp = decltype(kNothingMore)>
int16_t PlaceIn(Game& game, int16_t kind, int16_t layer, int16_t x, int16_t y,
                SetUp setUp = kNothingMore) {
    const int16_t i = spawn_detail::TakeEntry(game, kind, layer);
    if (i == kNone) return kNone;
    spawn_detail::PlaceEntity(game.world.entities[i], kind, x, y);
    spawn_detail::RunSetUp(game, i, setUp);
    return i;
}

// A kind with a circle at (x, y), in its usual layer.
template <typename SetUp = decltype(kNothingMore)>
int16_t Place(Game& game, int16_t kind, int16_t x, int16_t y, SetUp setUp = kNothingMore) {
    return PlaceIn(game, kind, LayerOf(kind), x, y, setUp);
}
