#include "stage/stage_script.h"

#include "core/entity.h"
#include "core/kinds.h"
#include "core/numeric.h"
#include "core/world.h"
#include "presentation/frame_list.h"
#include "presentation/message.h"
#include "presentation/scoreboard.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"
#include "stage/angel.h"
#include "stage/battleship.h"
#include "stage/companion.h"
#include "stage/enemies.h"
#include "effects/effects.h"
#include "stage/scenery.h"

namespace {

// Everything enters at the right edge of the screen.
constexpr int16_t kRightEdge = 640;

// The opening.
constexpr int16_t kAngelStartX = 100;
constexpr int16_t kAngelStartY = 100;
constexpr int16_t kBoardStartX = 60;
constexpr int16_t kBoardStartY = 200;
// When the opening text is cleared, and where the board then waits.
constexpr int16_t kOpeningEnds = 80;
constexpr int16_t kBoardParkX = 10;
constexpr int16_t kBoardParkY = 400;

// The first clock value of each phase after the first.
constexpr int16_t kClimbBegins = 400;
constexpr int16_t kSeaRisesBegins = 600;
constexpr int16_t kSeaBegins = 800;
constexpr int16_t kArrivalBegins = 1100;
constexpr int16_t kStandstillBegins = 1200;

constexpr int16_t kBattleshipArrives = 1173;
constexpr int16_t kBattleshipY = 165;

// Waves come every 9 frames; from the sea phase on they ride at 440, before it on a line that
// rises 5 pixels per frame with the scroll and reaches 440 at the start of the sea phase.
constexpr int16_t kWavePeriod = 9;
constexpr int16_t kWaveLine = 440;
constexpr int16_t kWaveRise = 5;

constexpr int16_t kCloudVariants = 3;
constexpr int16_t kIslandVariants = 2;

// The stage clock counts up to this and then holds it: phase 6 goes on for ever, and the clock
// never comes back to 0 or 80, which would repeat the opening or the clearing of the board.
constexpr int16_t kClockLimit = 32767;

void Scroll(World& world, int16_t x, int16_t y) {
    world.scrollX = x;
    world.scrollY = y;
}

void Opening(Game& game) {
    World& world = game.world;
    SpawnAngel(game, kAngelStartX, kAngelStartY);
    world.messageIndex = SpawnMessage(game, kBoardStartX, kBoardStartY);
    ShowMessage(game, {TextId::kOpening1, TextId::kOpening2, TextId::kOpening3});
    SpawnScoreBoard(game);
}

void ClearOpening(Game& game) {
    World& world = game.world;
    world.entities[world.messageIndex].x = kBoardParkX;
    world.entities[world.messageIndex].y = kBoardParkY;
    ReleaseSprite(game, kMessageSlot);
}

// A cloud with its height drawn below `heightRange` and lifted by `lift`.
void CloudChance(Game& game, int32_t chance, int32_t heightRange, int32_t lift, int16_t backOnly) {
    World& world = game.world;
    if (!OneIn(world.random, chance)) return;
    const int32_t height = RandomBelow(world.random, heightRange);
    const int32_t variant = RandomBelow(world.random, kCloudVariants);
    SpawnCloud(game, kRightEdge, static_cast<int16_t>(height - lift), static_cast<int16_t>(variant),
               backOnly);
}

void CloudA(Game& game) { CloudChance(game, 20, 480, 0, 0); }
void CloudB(Game& game) { CloudChance(game, 20, 100, 0, 0); }
// Placed above the top edge.
void CloudC(Game& game, int16_t backOnly) { CloudChance(game, 40, 50, 100, backOnly); }

void MinionChance(Game& game, int32_t chance, int32_t heightRange) {
    World& world = game.world;
    if (!OneIn(world.random, chance)) return;
    const int32_t y = RandomBelow(world.random, heightRange);
    SpawnMinion(game, kRightEdge, static_cast<int16_t>(y));
}

void MinionA(Game& game) { MinionChance(game, 10, 400); }
void MinionB(Game& game) { MinionChance(game, 10, 300); }
void MinionD(Game& game) { MinionChance(game, 30, 300); }

void TransportChance(Game& game) {
    World& world = game.world;
    if (!OneIn(world.random, 120)) return;
    const int32_t y = RandomBelow(world.random, 300);
    SpawnTransport(game, kRightEdge, static_cast<int16_t>(y));
}

void RisingWaves(Game& game, int16_t c) {
    if (Mod(c, kWavePeriod) != 0) return;
    SpawnWaves(game, kRightEdge, static_cast<int16_t>(kWaveLine + kWaveRise * (kSeaBegins - c)));
}

void Waves(Game& game, int16_t c) {
    if (Mod(c, kWavePeriod) == 0) SpawnWaves(game, kRightEdge, kWaveLine);
}

void IslandChance(Game& game) {
    World& world = game.world;
    if (!OneIn(world.random, 20)) return;
    const int32_t height = RandomBelow(world.random, 10);
    const int32_t variant = RandomBelow(world.random, kIslandVariants);
    SpawnIsland(game, kRightEdge, static_cast<int16_t>(200 - height),
                static_cast<int16_t>(variant));
}

// One phase of the timeline: the scroll step and the spawns, in their order.
void RunPhase(Game& game, int16_t c) {
    World& world = game.world;
    if (c < kClimbBegins) {  // open sky
        Scroll(world, -15, 0);
        CloudA(game);
        MinionA(game);
        TransportChance(game);
    } else if (c < kSeaRisesBegins) {  // the view climbs
        Scroll(world, -12, -5);
        CloudA(game);
        MinionA(game);
        TransportChance(game);
    } else if (c < kSeaBegins) {  // the sea rises into view
        Scroll(world, -10, -5);
        CloudB(game);
        MinionA(game);
        RisingWaves(game, c);
    } else if (c < kArrivalBegins) {  // over the sea
        Scroll(world, -10, 0);
        CloudC(game, 0);
        MinionB(game);
        Waves(game, c);
        IslandChance(game);
    } else if (c < kStandstillBegins) {  // the battleship arrives
        Scroll(world, -10, 0);
        if (c == kBattleshipArrives) SpawnBattleship(game, kRightEdge, kBattleshipY);
        Waves(game, c);
        CloudC(game, 1);
    } else {  // standstill before the battleship
        Scroll(world, 0, 0);
        MinionD(game);
    }
}

}  // namespace

int16_t SpawnStageScript(Game& game) {
    return SpawnKind(game, Kind::StageScript, [&](Entity& e) {
        e.tick = 0;
        game.world.loveCount = 0;
    });
}

int16_t UpdateStageScript(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    if (e.tick == 0) Opening(game);
    if (e.tick == kOpeningEnds) ClearOpening(game);
    SummonCompanion(game);
    if (e.tick < kClockLimit) e.tick = static_cast<int16_t>(e.tick + 1);
    RunPhase(game, e.tick);
    return i;
}
