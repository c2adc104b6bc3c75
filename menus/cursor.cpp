#include "menus/cursor.h"

#include "entities/entity.h"
#include "entities/kinds.h"
#include "entities/numeric.h"
#include "entities/world.h"
#include "presentation/frame_list.h"
#include "presentation/draw.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"

namespace {
// The angel's collision circle; nothing ever tests the cursor against it.
constexpr HitCircle kAngelCircle{56, 56, 7};
constexpr int16_t kAngelFrames = kPictures[Pic::Angel].StripFrames();
}  // namespace

bool TakeLatch(World& world, int16_t i) {
    Entity& e = world.entities[i];
    if (e.latch != 0) return false;
    e.latch = 1;
    return true;
}

int16_t SpawnAngelCursor(Game& game, int16_t kind) {
    World& world = game.world;
    const int16_t i = SpawnAt(game, kind, 0, 0, kAngelCircle);
    if (i == kNone) return kNone;
    Entity& e = world.entities[i];
    e.tick = 0;
    e.latch = 0;
    world.focusIndex = i;
    return i;
}

void FlapAndDrawAngelCursor(Game& game, int16_t i, int32_t x, int32_t top, int32_t rowHeight) {
    World& world = game.world;
    Entity& e = world.entities[i];
    const int16_t kind = e.kind;
    AdvanceTickWithin(e, kAngelFrames);
    DrawStripFrame(game, kind, kAngelFrames, Mod(e.tick, kAngelFrames), x, top + rowHeight * e.y);
}
