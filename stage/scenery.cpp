#include "stage/scenery.h"

#include <cmath>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/numeric.h"
#include "core/world.h"
#include "presentation/frame_list.h"
#include "presentation/draw.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"

namespace {

// One cloud or island in this many passes in front of the angel.
constexpr int32_t kFrontChance = 10;

// A cloud drifts left by 16 to 20 pixels a frame on its own, besides the scroll.
constexpr int32_t kCloudSpeedChoices = 5;
constexpr int32_t kCloudSlowest = -20;

// Where scenery has left the screen for good.
constexpr int32_t kCloudGoneX = -256;
constexpr int32_t kCloudGoneY = -256;
constexpr int32_t kIslandGoneX = -180;
constexpr int32_t kIslandGoneY = -300;

// The island picture holds the tall island above the low one; the low one is drawn lower by the
// difference of their heights, so that both end on the same line.
constexpr int32_t kLowIslandDrop = kTallIsland.h - kLowIsland.h;

// The waves bob 5 pixels up and down, 20 degrees of the swing a frame, 18 frames a swing.
constexpr double kWaveAmplitude = 5.0;
constexpr int32_t kWaveDegreesPerTick = 20;
constexpr int16_t kWaveTicks = 18;

constexpr int32_t kCloudFrames = StripFramesOf(Kind::Cloud);

// The scroll step applied to a piece of scenery.
void Scroll(World& world, Entity& e) {
    e.x = static_cast<int16_t>(e.x + world.scrollX);
    e.y = static_cast<int16_t>(e.y + world.scrollY);
}

}  // namespace

int16_t SpawnCloud(Game& game, int16_t x, int16_t y, int16_t variant, int16_t backOnly) {
    World& world = game.world;
    // The layer number is drawn first, even for a back-only cloud and even if the pool is full.
    const bool front = OneIn(world.random, kFrontChance);
    const int16_t layer =
        (front && backOnly == 0) ? OtherLayerOf(Kind::Cloud) : LayerOf(Kind::Cloud);
    return PlaceIn(game, Kind::Cloud, layer, x, y, [&](Entity& e) {
        const int32_t speed = RandomBelow(world.random, kCloudSpeedChoices);
        e.vx = static_cast<int16_t>(speed + kCloudSlowest);
        e.vy = 0;
        e.tick = variant;
    });
}

int16_t SpawnIsland(Game& game, int16_t x, int16_t y, int16_t variant) {
    World& world = game.world;
    // The layer number is drawn first, even if the pool turns out to be full.
    const bool front = OneIn(world.random, kFrontChance);
    const int16_t layer = front ? OtherLayerOf(Kind::Island) : LayerOf(Kind::Island);
    return PlaceIn(game, Kind::Island, layer, x, y, [&](Entity& e) { e.tick = variant; });
}

int16_t SpawnWaves(Game& game, int16_t x, int16_t y) { return Place(game, Kind::Waves, x, y); }

int16_t UpdateCloud(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    Scroll(world, e);
    // The variant is the frame for the cloud's whole life.
    DrawStripFrame(game, Kind::Cloud, kCloudFrames, Mod(e.tick, kCloudFrames), e.x, e.y);
    if (e.x < kCloudGoneX || e.y < kCloudGoneY) return Vanish(game, i, Kind::Cloud);
    return i;
}

int16_t UpdateIsland(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    Scroll(world, e);
    const int32_t width = world.sprites[Kind::Island].width;
    if (e.tick == 0) {
        Blit(game, Kind::Island, e.x, e.y, width, kTallIsland.h, kTallIsland.x, kTallIsland.y);
    } else {
        Blit(game, Kind::Island, e.x, e.y + kLowIslandDrop, width, kLowIsland.h, kLowIsland.x,
             kLowIsland.y);
    }
    if (e.x < kIslandGoneX || e.y < kIslandGoneY) return Vanish(game, i, Kind::Island);
    return i;
}

int16_t UpdateWaves(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    e.x = static_cast<int16_t>(e.x + world.scrollX);
    const double bob = kWaveAmplitude * std::cos(Radians(e.tick * kWaveDegreesPerTick));
    e.y = Round16(e.y + world.scrollY + bob);
    AdvanceTickWithin(e, kWaveTicks);
    const PictureSlot& slot = world.sprites[Kind::Waves];
    Blit(game, Kind::Waves, e.x, e.y, slot.width, slot.height, 0, 0);
    if (e.x < kIslandGoneX || e.y < kIslandGoneY) return Vanish(game, i, Kind::Waves);
    return i;
}
