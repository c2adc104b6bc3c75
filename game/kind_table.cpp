// The table of kinds with their handlers, and the walk that runs them: the one place that knows
// every behaviour of the game.

#include <cstdio>
#include <cstdlib>

#include "entities/entity.h"
#include "entities/kinds.h"
#include "entities/world.h"
#include "game/frame.h"
#include "presentation/frame_list.h"
#include "menus/settings.h"
#include "menus/title.h"
#include "presentation/message.h"
#include "presentation/scoreboard.h"
#include "stage/angel.h"
#include "stage/battleship.h"
#include "stage/companion.h"
#include "effects/effects.h"
#include "stage/enemies.h"
#include "stage/heart.h"
#include "stage/scenery.h"
#include "stage/stage_script.h"

namespace {

// A handler runs one update of entity i and returns the index from which the walk continues:
// its own index while the entity lives (or when it removed others but not itself), the
// predecessor RemoveEntity gave back once it has removed itself.
using Handler = int16_t (*)(Game& game, int16_t i);

struct KindHandler {
    int16_t kind;
    Handler update;
};

// Row k is kind k; row 0, the sentinel, does nothing.
constexpr KindHandler kHandlers[kKindCount] = {
    {Kind::Free, nullptr},
    {Kind::Angel, UpdateAngel},
    {Kind::Heart, UpdateHeart},
    {Kind::Minion, UpdateMinion},
    {Kind::Bullet, UpdateBullet},
    {Kind::Lover, UpdateLover},
    {Kind::Transport, UpdateTransport},
    {Kind::Smoke, UpdateSmoke},
    {Kind::Companion, UpdateCompanion},
    {Kind::Cloud, UpdateCloud},
    {Kind::StageScript, UpdateStageScript},
    {Kind::Island, UpdateIsland},
    {Kind::Waves, UpdateWaves},
    {Kind::Battleship, UpdateBattleship},
    {Kind::Captain, UpdateCaptain},
    {Kind::Cannonball, UpdateCannonball},
    {Kind::BigSmoke, UpdateBigSmoke},
    {Kind::Turret, UpdateTurret},
    {Kind::Sparkle, UpdateSparkle},
    {Kind::Message, UpdateMessage},
    {Kind::Muzzle, UpdateMuzzle},
    {Kind::TitleLogo, UpdateTitleLogo},
    {Kind::TitlePrompt, UpdateTitlePrompt},
    {Kind::ScoreBoard, UpdateScoreBoard},
    {Kind::Spirit, UpdateSpirit},
    {Kind::TitleCursor, UpdateTitleCursor},
    {Kind::SettingsSheet, UpdateSettingsSheet},
    {Kind::SettingsCursor, UpdateSettingsCursor},
    {Kind::Tear, UpdateTear},
    {Kind::Splash, UpdateSplash},
};

// The rows must stand in kind order.
constexpr bool RowsStandInKindOrder() {
    for (int16_t kind = 0; kind < kKindCount; ++kind) {
        if (kHandlers[kind].kind != kind) return false;
    }
    return true;
}
static_assert(RowsStandInKindOrder(), "row k of the handler table is kind k");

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
    const KindHandler& row = kHandlers[kind];
    if (row.update == nullptr) NoHandler(i, kind);
    return row.update(game, i);
}

}  // namespace

void UpdateEntities(Game& game) {
    int16_t i = game.world.listHead;
    while (i != kNone) {
        i = RunHandler(game, i);
        if (i != kNone) i = game.world.entities[i].next;
    }
}
