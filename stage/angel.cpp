#include "stage/angel.h"

#include "core/entity.h"
#include "core/kinds.h"
#include "core/numeric.h"
#include "core/world.h"
#include "core/keys.h"
#include "presentation/frame_list.h"
#include "presentation/draw.h"
#include "presentation/message.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"
#include "stage/companion.h"
#include "stage/heart.h"
#include "effects/effects.h"

namespace {

constexpr int32_t kDriftRange = 10;  // the unused start velocity: -5 to 4
constexpr int32_t kDriftBase = 5;

constexpr int16_t kMoveStep = 15;
constexpr int16_t kMaxHearts = 10;
constexpr int16_t kHeartOffsetX = 48;
constexpr int16_t kHeartOffsetY = 10;

constexpr int kSpirits = 6;
constexpr int32_t kSpiritSpreadX = 30;  // vx -15 to 14
constexpr int32_t kSpiritSpreadY = 40;  // vy -20 to 19
constexpr int16_t kBoardX = 60;         // where the game-over text stands
constexpr int16_t kBoardY = 200;

constexpr int32_t kFrames = StripFramesOf(Kind::Angel);
// While alive the tick only picks one of three frames: it cycles through 30000 updates, a
// multiple of the three.
constexpr int16_t kTickCycle = 30000;

constexpr int32_t kSparkleChance = 4;
constexpr int16_t kSparklesBelowTick = 20;
constexpr int32_t kSparkleSpread = 50;  // within 25 pixels of the collision centre
constexpr int32_t kSparkleHalfSpread = 25;
constexpr int16_t kGoneAfterTick = 60;
// Dying, the tick only has to stay above 60 once it got there: it stops counting far below
// the 16-bit limit (the host ends the game long before).
constexpr int16_t kDyingTickCap = 30000;

void Move(const World& world, Entity& e) {
    if (KeyHeld(world, kVkLeft)) e.x = static_cast<int16_t>(e.x - kMoveStep);
    if (KeyHeld(world, kVkRight)) e.x = static_cast<int16_t>(e.x + kMoveStep);
    if (KeyHeld(world, kVkUp)) e.y = static_cast<int16_t>(e.y - kMoveStep);
    if (KeyHeld(world, kVkDown)) e.y = static_cast<int16_t>(e.y + kMoveStep);
    ClampToPlayArea(e);
}

// One heart per frame while Shift is held and fewer than ten are in flight. Only a heart that
// was really created is counted: a heart lost to a full pool would never be counted down again.
void Fire(Game& game, Entity& e) {
    World& world = game.world;
    if (!KeyHeld(world, kVkShift) || e.shots >= kMaxHearts) return;
    const int16_t heart = SpawnHeart(game, static_cast<int16_t>(e.x + kHeartOffsetX),
                                     static_cast<int16_t>(e.y + kHeartOffsetY), kShooterAngel);
    if (heart != kNone) e.shots = static_cast<int16_t>(e.shots + 1);
}

void ReleaseSpirits(Game& game, const Entity& e) {
    World& world = game.world;
    for (int n = 0; n < kSpirits; ++n) {
        const double r1 = Random(world.random);
        const double r2 = Random(world.random);
        SpawnSpirit(game, static_cast<int16_t>(e.x + e.hitX), static_cast<int16_t>(e.y + e.hitY),
                    static_cast<int16_t>(Floor(r1 * kSpiritSpreadX) - kSpiritSpreadX / 2),
                    static_cast<int16_t>(Floor(r2 * kSpiritSpreadY) - kSpiritSpreadY / 2));
    }
}

void ShowGameOver(Game& game) {
    World& world = game.world;
    Entity& board = world.entities[world.messageIndex];
    board.x = kBoardX;
    board.y = kBoardY;
    ShowMessage(game, {TextId::kGameOver1, TextId::kGameOver2, TextId::kGameOver3});
}

// The strike an enemy shot marked in an earlier frame. The latch stays 1; the dying angel never
// looks at it again.
void Strike(Game& game, Entity& e) {
    PlayEffect(game, SoundOf(Kind::Angel));
    e.phase = kAngelDying;
    e.tick = 0;
    e.radius = 0;
    ReleaseSpirits(game, e);
    ShowGameOver(game);
}

void DrawAngel(Game& game, const Entity& e) {
    DrawStripFrame(game, Kind::Angel, kFrames, Mod(e.tick, kFrames), e.x, e.y);
}

}  // namespace

int16_t SpawnAngel(Game& game, int16_t x, int16_t y) {
    World& world = game.world;
    return Place(game, Kind::Angel, x, y, [&](Entity& e, int16_t i) {
        const int32_t vx = RandomBelow(world.random, kDriftRange);
        e.vx = static_cast<int16_t>(vx - kDriftBase);
        const int32_t vy = RandomBelow(world.random, kDriftRange);
        e.vy = static_cast<int16_t>(vy - kDriftBase);
        e.phase = kAngelAlive;
        e.latch = 0;
        e.shots = 0;
        world.loveCount = 0;
        world.focusIndex = i;
    });
}

int16_t UpdateAngel(Game& game, int16_t i) {
    World& world = game.world;
    if (world.entities[i].phase == kAngelAlive) {
        AngelControl(game, i);
    } else if (world.entities[i].phase == kAngelDying) {
        AngelDying(game, i);
    }
    return i;
}

void AngelControl(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    Move(world, e);
    Fire(game, e);
    if (e.latch == 1) Strike(game, e);
    // Still applied in the update that handles the strike.
    SummonCompanion(game);
    AdvanceTickWithin(e, kTickCycle);
    DrawAngel(game, e);
}

void AngelDying(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    if (e.tick < kDyingTickCap) e.tick = static_cast<int16_t>(e.tick + 1);
    // Drawn on every dying update, whether or not a sparkle may still come.
    const bool sparkleChance = OneIn(world.random, kSparkleChance);
    if (sparkleChance && e.tick < kSparklesBelowTick) {
        const double r1 = Random(world.random);
        const double r2 = Random(world.random);
        const int32_t sparkleX = e.x + e.hitX + Floor(r1 * kSparkleSpread) - kSparkleHalfSpread;
        const int32_t sparkleY = e.y + e.hitY + Floor(r2 * kSparkleSpread) - kSparkleHalfSpread;
        SpawnSparkle(game, static_cast<int16_t>(sparkleX), static_cast<int16_t>(sparkleY));
    }
    if (e.tick > kGoneAfterTick) world.angelGone = 1;
}
