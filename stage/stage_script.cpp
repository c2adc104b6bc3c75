#include "stage/stage_script.h"

#include "entities/entity.h"
#include "entities/kinds.h"
#include "entities/numeric.h"
#include "entities/world.h"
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

void Scroll(int16_t x, int16_t y) {
    scrollX = x;
    scrollY = y;
}

void Opening() {
    SpawnAngel(kAngelStartX, kAngelStartY);
    messageIndex = SpawnMessage(kBoardStartX, kBoardStartY);
    ShowMessage({TextId::kOpening1, TextId::kOpening2, TextId::kOpening3});
    SpawnScoreBoard();
}

void ClearOpening() {
    entities[messageIndex].x = kBoardParkX;
    entities[messageIndex].y = kBoardParkY;
    ReleaseSprite(kMessageSlot);
}

// A cloud with its height drawn below `heightRange` and lifted by `lift`.
void CloudChance(int32_t chance, int32_t heightRange, int32_t lift, int16_t backOnly) {
    if (!OneIn(theWorld.random, chance)) return;
    const int32_t height = RandomBelow(theWorld.random, heightRange);
    const int32_t variant = RandomBelow(theWorld.random, kCloudVariants);
    SpawnCloud(kRightEdge, static_cast<int16_t>(height - lift), static_cast<int16_t>(variant),
               backOnly);
}

void CloudA() { CloudChance(20, 480, 0, 0); }
void CloudB() { CloudChance(20, 100, 0, 0); }
// Placed above the top edge.
void CloudC(int16_t backOnly) { CloudChance(40, 50, 100, backOnly); }

void MinionChance(int32_t chance, int32_t heightRange) {
    if (!OneIn(theWorld.random, chance)) return;
    const int32_t y = RandomBelow(theWorld.random, heightRange);
    SpawnMinion(kRightEdge, static_cast<int16_t>(y));
}

void MinionA() { MinionChance(10, 400); }
void MinionB() { MinionChance(10, 300); }
void MinionD() { MinionChance(30, 300); }

void TransportChance() {
    if (!OneIn(theWorld.random, 120)) return;
    const int32_t y = RandomBelow(theWorld.random, 300);
    SpawnTransport(kRightEdge, static_cast<int16_t>(y));
}

void RisingWaves(int16_t c) {
    if (Mod(c, kWavePeriod) != 0) return;
    SpawnWaves(kRightEdge, static_cast<int16_t>(kWaveLine + kWaveRise * (kSeaBegins - c)));
}

void Waves(int16_t c) {
    if (Mod(c, kWavePeriod) == 0) SpawnWaves(kRightEdge, kWaveLine);
}

void IslandChance() {
    if (!OneIn(theWorld.random, 20)) return;
    const int32_t height = RandomBelow(theWorld.random, 10);
    const int32_t variant = RandomBelow(theWorld.random, kIslandVariants);
    SpawnIsland(kRightEdge, static_cast<int16_t>(200 - height), static_cast<int16_t>(variant));
}

// One phase of the timeline: the scroll step and the spawns, in their order.
void RunPhase(int16_t c) {
    if (c < kClimbBegins) {  // open sky
        Scroll(-15, 0);
        CloudA();
        MinionA();
        TransportChance();
    } else if (c < kSeaRisesBegins) {  // the view climbs
        Scroll(-12, -5);
        CloudA();
        MinionA();
        TransportChance();
    } else if (c < kSeaBegins) {  // the sea rises into view
        Scroll(-10, -5);
        CloudB();
        MinionA();
        RisingWaves(c);
    } else if (c < kArrivalBegins) {  // over the sea
        Scroll(-10, 0);
        CloudC(0);
        MinionB();
        Waves(c);
        IslandChance();
    } else if (c < kStandstillBegins) {  // the battleship arrives
        Scroll(-10, 0);
        if (c == kBattleshipArrives) SpawnBattleship(kRightEdge, kBattleshipY);
        Waves(c);
        CloudC(1);
    } else {  // standstill before the battleship
        Scroll(0, 0);
        MinionD();
    }
}

}  // namespace

int16_t SpawnStageScript() {
    const int16_t i = SpawnKind(Kind::StageScript);
    if (i == kNone) return kNone;
    entities[i].tick = 0;
    loveCount = 0;
    return i;
}

void UpdateStageScript(int16_t i) {
    Entity& e = entities[i];
    if (e.tick == 0) Opening();
    if (e.tick == kOpeningEnds) ClearOpening();
    SummonCompanion();
    if (e.tick < kClockLimit) e.tick = static_cast<int16_t>(e.tick + 1);
    RunPhase(e.tick);
}
