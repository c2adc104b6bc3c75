#include "presentation/spawn.h"

#include "entities/entity.h"
#include "entities/world.h"
#include "presentation/frame_list.h"
#include "presentation/sprites.h"

int16_t SpawnKind(Game& game, int16_t kind, int16_t layer) {
    const int16_t i = SpawnEntity(game.world, kind, layer);
    if (i == kNone) return kNone;
    if (const char* picture = PictureOf(kind)) LoadSprite(game, kind, picture);
    return i;
}

int16_t SpawnAt(Game& game, int16_t kind, int16_t layer, int16_t x, int16_t y, HitCircle circle) {
    const int16_t i = SpawnKind(game, kind, layer);
    if (i == kNone) return kNone;
    Entity& e = game.world.entities[i];
    e.x = x;
    e.y = y;
    e.hitX = circle.x;
    e.hitY = circle.y;
    e.radius = circle.radius;
    e.group = GroupOf(kind);
    return i;
}
