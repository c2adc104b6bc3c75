/*
 * Carries out the steps the spawner templates share: taking an entry with its picture reference,
 * and filling in a placed kind's fields.
 */
#include "presentation/spawn.h"

#include "presentation/sprites.h"

namespace spawn_detail {

int16_t TakeEntry(Game& game, int16_t kind, int16_t layer) {
    const int16_t i = SpawnEntity(game.world, kind, layer);
    // Leaving before LoadSprite keeps a full pool from adding a reference no entity would give
    // back.
    if (i == kNone) return kNone;
    if (const char* picture = PictureOf(kind)) LoadSprite(game, kind, picture);
    return i;
}

void PlaceEntity(Entity& e, int16_t kind, int16_t x, int16_t y) {
    const HitCircle circle = CircleOf(kind);
    e.x = x;
    e.y = y;
    e.hitX = circle.x;
    e.hitY = circle.y;
    e.radius = circle.radius;
    e.group = GroupOf(kind);
    e.tick = 0;
}

}  // namespace spawn_detail
