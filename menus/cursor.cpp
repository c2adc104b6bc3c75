/*
 * Moves and draws the menus' angel cursor, whose row is kept in the entity's y. A step can leave
 * the row one outside the menu, and the drawing call wraps it, so that call must follow before the
 * row is used.
 */
#include "menus/cursor.h"

#include "core/entity.h"
#include "core/keys.h"
#include "core/kinds.h"
#include "core/numeric.h"
#include "core/world.h"
#include "presentation/frame_list.h"
#include "presentation/draw.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"

namespace {
constexpr int16_t kAngelFrames = kPictures[Pic::Angel].StripFrames();
}  // namespace

bool TakeLatch(World& world, int16_t i) {
    Entity& e = world.entities[i];
    if (e.latch != 0) return false;
    e.latch = 1;
    return true;
}

int16_t SpawnAngelCursor(Game& game, int16_t kind) {
    return Place(game, kind, 0, 0, [&](Entity& e, int16_t i) {
        e.latch = 0;
        game.world.focusIndex = i;
    });
}

bool StepRowOnPress(World& world, int16_t i) {
    Entity& e = world.entities[i];
    if (KeyHeld(world, kVkUp)) {
        if (TakeLatch(world, i)) e.y = static_cast<int16_t>(e.y - 1);
        return true;
    }
    if (KeyHeld(world, kVkDown)) {
        // Going straight from Up to Down does not move the cursor, as the latch stays set until
        // the caller clears it.
        if (TakeLatch(world, i)) e.y = static_cast<int16_t>(e.y + 1);
        return true;
    }
    return false;
}

void FlapAndDrawAngelCursor(Game& game, int16_t i, const CursorRows& rows) {
    Entity& e = game.world.entities[i];
    // With 3 rows, -1 becomes 2 and 3 becomes 0.
    e.y = static_cast<int16_t>(Mod(e.y + rows.count, rows.count));
    AdvanceTickWithin(e, kAngelFrames);
    // In a 3-frame strip, step 3 picks frame 0.
    DrawStripFrame(game, e.kind, kAngelFrames, Mod(e.tick, kAngelFrames), rows.x,
                   rows.top + rows.height * e.y);
}
