// The table of kinds with their handlers, and the walk that runs them: the one place that knows
// every behaviour of the game.

#include <cstdio>
#include <cstdlib>

#include "entities/entity.h"
#include "entities/kinds.h"
#include "entities/world.h"
#include "game/frame.h"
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

// How a handler hands the walk on:
//   returns: it returns the index from which the walk continues (its own index while the
//            entity lives, the predecessor from RemoveEntity once it has removed itself);
//   own:     it returns nothing and the walk continues after the entity itself.
using ReturnsHandler = int16_t (*)(int16_t);
using OwnHandler = void (*)(int16_t);

struct KindHandler {
    int16_t kind;
    ReturnsHandler returns;
    OwnHandler own;
};

constexpr KindHandler Returns(int16_t kind, ReturnsHandler handler) { return {kind, handler, nullptr}; }
constexpr KindHandler Own(int16_t kind, OwnHandler handler) { return {kind, nullptr, handler}; }

// Row k is kind k; row 0, the sentinel, does nothing.
constexpr KindHandler kHandlers[kKindCount] = {
    {Kind::Free, nullptr, nullptr},
    Own(Kind::Angel, UpdateAngel),
    Returns(Kind::Heart, UpdateHeart),
    Returns(Kind::Minion, UpdateMinion),
    Returns(Kind::Bullet, UpdateBullet),
    Returns(Kind::Lover, UpdateLover),
    Returns(Kind::Transport, UpdateTransport),
    Returns(Kind::Smoke, UpdateSmoke),
    Returns(Kind::Companion, UpdateCompanion),
    Returns(Kind::Cloud, UpdateCloud),
    Own(Kind::StageScript, UpdateStageScript),
    Returns(Kind::Island, UpdateIsland),
    Returns(Kind::Waves, UpdateWaves),
    Returns(Kind::Battleship, UpdateBattleship),
    Returns(Kind::Captain, UpdateCaptain),
    Returns(Kind::Cannonball, UpdateCannonball),
    Returns(Kind::BigSmoke, UpdateBigSmoke),
    Returns(Kind::Turret, UpdateTurret),
    Returns(Kind::Sparkle, UpdateSparkle),
    Own(Kind::Message, UpdateMessage),
    Returns(Kind::Muzzle, UpdateMuzzle),
    Own(Kind::TitleLogo, UpdateTitleLogo),
    Own(Kind::TitlePrompt, UpdateTitlePrompt),
    Own(Kind::ScoreBoard, UpdateScoreBoard),
    Returns(Kind::Spirit, UpdateSpirit),
    Own(Kind::TitleCursor, UpdateTitleCursor),
    Own(Kind::SettingsSheet, UpdateSettingsSheet),
    Own(Kind::SettingsCursor, UpdateSettingsCursor),
    Returns(Kind::Tear, UpdateTear),
    Returns(Kind::Splash, UpdateSplash),
};

// Rows are made by Returns or Own, so each holds exactly one handler; they must stand in kind order.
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
int16_t RunHandler(int16_t i) {
    const int16_t kind = entities[i].kind;
    if (kind == Kind::Free) return i;
    if (!IsKnownKind(kind)) NoHandler(i, kind);
    const KindHandler& row = kHandlers[kind];
    if (row.returns) return row.returns(i);
    if (row.own == nullptr) NoHandler(i, kind);
    row.own(i);
    return i;
}

}  // namespace

void UpdateEntities() {
    int16_t i = listHead;
    while (i != kNone) {
        i = RunHandler(i);
        if (i != kNone) i = entities[i].next;
    }
}
