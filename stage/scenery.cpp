#include "stage/scenery.h"

#include <cmath>

#include "entities/entity.h"
#include "entities/kinds.h"
#include "entities/numeric.h"
#include "host/globals.h"
#include "presentation/draw.h"
#include "presentation/sprites.h"

namespace {

// Layers: the back of the stage, the angel's layer (scenery there passes in front of the angel,
// which was spawned into it earlier), the water columns, the smokes and the sparkles.
constexpr int16_t kBackLayer = 1;
constexpr int16_t kFrontLayer = 4;
constexpr int16_t kSplashLayer = 3;
constexpr int16_t kSmokeLayer = 5;
constexpr int16_t kSparkleLayer = 6;

// One cloud or island in this many passes in front of the angel.
constexpr int32_t kFrontChance = 10;

// Collision values given to every kind here; no search ever looks at groups 0 or 4.
constexpr int16_t kSceneryHit = 16;
constexpr int16_t kSceneryRadius = 23;
constexpr int16_t kSceneryGroup = 4;
constexpr int16_t kSparkleRadius = 16;
constexpr int16_t kNoGroup = 0;

// A cloud drifts left by 16 to 20 pixels a frame on its own, besides the scroll.
constexpr int32_t kCloudSpeedChoices = 5;
constexpr int32_t kCloudSlowest = -20;

// Where scenery has left the screen for good.
constexpr int32_t kCloudGoneX = -256;
constexpr int32_t kCloudGoneY = -256;
constexpr int32_t kIslandGoneX = -180;
constexpr int32_t kIslandGoneY = -300;
constexpr int32_t kSpiritGoneY = -80;

// The island picture: the tall island in rows 0 to 299, the low one in rows 300 to 399, drawn
// 200 pixels lower so that both end on the same line.
constexpr int32_t kTallIslandHeight = 300;
constexpr int32_t kLowIslandTop = 300;
constexpr int32_t kLowIslandHeight = 100;
constexpr int32_t kLowIslandDrop = 200;

// The waves bob 5 pixels up and down, 20 degrees of the swing a frame, 18 frames a swing.
constexpr double kWaveAmplitude = 5.0;
constexpr int32_t kWaveDegreesPerTick = 20;
constexpr int16_t kWaveTicks = 18;

constexpr int32_t kCloudFrames = 3;
constexpr int32_t kSmokeFrames = 6;
constexpr int32_t kBigSmokeFrames = 8;
constexpr int32_t kSplashFrames = 6;
constexpr int32_t kMuzzleFrames = 2;
constexpr int32_t kSparkleFrames = 4;
constexpr int32_t kTearFrames = 4;
// A sparkle runs through its four frames twice; a tear once.
constexpr int16_t kSparkleLife = 8;
constexpr int16_t kTearLife = 4;

// Sparkles and tears step through their frames by a fixed amount, not by W / 4.
constexpr int32_t kSparkleStep = 64;
constexpr int32_t kTearStep = 16;
constexpr int16_t kSparkleDrift = 20;  // given to the sparkle but never applied
constexpr int16_t kTearGravity = 2;
constexpr int16_t kSpiritLift = 2;
// A spirit leaves a sparkle with chance 4 / tick, so always on its first four updates.
constexpr double kSpiritTrail = 4.0;

// The picture's centre is drawn at these offsets up and to the left of the effect's position.
constexpr int32_t kSmokeOffset = 32;
constexpr int32_t kBigSmokeOffset = 75;
constexpr int32_t kMuzzleOffset = 16;
constexpr int32_t kSplashOffsetX = 40;
constexpr int32_t kSplashOffsetY = 160;
constexpr int32_t kSparkleOffset = 32;
constexpr int32_t kTearOffset = 8;

// Gives back the kind's sprite reference and removes the entity; the walk goes on from its
// predecessor.
int16_t Vanish(int16_t i, int16_t slot) {
    ReleaseSprite(slot);
    return RemoveEntity(i);
}

// The fields every one-shot effect starts with.
int16_t SpawnEffect(int16_t kind, int16_t layer, const char* file, int16_t x, int16_t y) {
    const int16_t i = SpawnEntity(kind, layer);
    if (i == kNone) return kNone;
    LoadSprite(kind, file);
    Entity& e = entities[i];
    e.x = x;
    e.y = y;
    e.vx = 0;
    e.vy = 0;
    e.tick = 0;
    e.hitX = kSceneryHit;
    e.hitY = kSceneryHit;
    e.radius = kSceneryRadius;
    e.group = kSceneryGroup;
    return i;
}

// The fields the sparkle, the tear and the spirit start with: small circles centred on (x, y)
// in no collision group. The spirit has no picture (file null) and so takes no reference.
int16_t SpawnPoint(int16_t kind, const char* file, int16_t x, int16_t y, int16_t vx, int16_t vy) {
    const int16_t i = SpawnEntity(kind, kSparkleLayer);
    if (i == kNone) return kNone;
    if (file) LoadSprite(kind, file);
    Entity& e = entities[i];
    e.x = x;
    e.y = y;
    e.vx = vx;
    e.vy = vy;
    e.tick = 0;
    e.hitX = 0;
    e.hitY = 0;
    e.radius = kSparkleRadius;
    e.group = kNoGroup;
    return i;
}

// The scroll step applied to a piece of scenery.
void Scroll(Entity& e) {
    e.x = static_cast<int16_t>(e.x + scrollX);
    e.y = static_cast<int16_t>(e.y + scrollY);
}

void Drift(Entity& e) {
    e.x = static_cast<int16_t>(e.x + e.vx);
    e.y = static_cast<int16_t>(e.y + e.vy);
}

// Frame k of the kind's n-frame strip, its top left at (dx, dy).
void DrawStripFrame(int16_t slot, int32_t n, int32_t k, int32_t dx, int32_t dy) {
    BltFast(slot, dx, dy, StripFrameWidth(slot, n), sprites[slot].height,
            StripFrameX(slot, n, k), 0);
}

// Smoke, big smoke and water column: move, draw frame tick mod n, and go in the update that
// draws the last frame.
int16_t PlayStrip(int16_t i, int32_t n, int32_t offsetX, int32_t offsetY) {
    Entity& e = entities[i];
    const int16_t slot = e.kind;
    Drift(e);
    const int16_t shown = e.tick;
    DrawStripFrame(slot, n, Mod(shown, n), e.x - offsetX, e.y - offsetY);
    e.tick = static_cast<int16_t>(shown + 1);
    if (shown == n - 1) return Vanish(i, slot);
    return i;
}

// Frame tick mod n of a strip stepped by a fixed amount, still W / n wide.
void DrawSteppedFrame(int16_t slot, int32_t n, int32_t step, int32_t tick, int32_t dx,
                      int32_t dy) {
    BltFast(slot, dx, dy, StripFrameWidth(slot, n), sprites[slot].height, Mod(tick, n) * step,
            0);
}

}  // namespace

int16_t SpawnCloud(int16_t x, int16_t y, int16_t variant, int16_t backOnly) {
    // The layer number is drawn first, even for a back-only cloud and even if the pool is full.
    const bool front = OneIn(kFrontChance);
    const int16_t layer = (front && backOnly == 0) ? kFrontLayer : kBackLayer;
    const int16_t i = SpawnEntity(Kind::Cloud, layer);
    if (i == kNone) return kNone;
    LoadSprite(Kind::Cloud, "くも.bmp");
    Entity& e = entities[i];
    e.x = x;
    e.y = y;
    const int32_t speed = RandomBelow(kCloudSpeedChoices);
    e.vx = static_cast<int16_t>(speed + kCloudSlowest);
    e.vy = 0;
    e.tick = variant;
    e.hitX = kSceneryHit;
    e.hitY = kSceneryHit;
    e.radius = kSceneryRadius;
    e.group = kSceneryGroup;
    return i;
}

int16_t SpawnIsland(int16_t x, int16_t y, int16_t variant) {
    // The layer number is drawn first, even if the pool turns out to be full.
    const bool front = OneIn(kFrontChance);
    const int16_t layer = front ? kFrontLayer : kBackLayer;
    const int16_t i = SpawnEntity(Kind::Island, layer);
    if (i == kNone) return kNone;
    LoadSprite(Kind::Island, "しま.bmp");
    Entity& e = entities[i];
    e.x = x;
    e.y = y;
    e.tick = variant;
    e.hitX = kSceneryHit;
    e.hitY = kSceneryHit;
    e.radius = kSceneryRadius;
    e.group = kSceneryGroup;
    return i;
}

int16_t SpawnWaves(int16_t x, int16_t y) {
    const int16_t i = SpawnEntity(Kind::Waves, kFrontLayer);
    if (i == kNone) return kNone;
    LoadSprite(Kind::Waves, "なみ.bmp");
    Entity& e = entities[i];
    e.x = x;
    e.y = y;
    e.tick = 0;
    e.hitX = kSceneryHit;
    e.hitY = kSceneryHit;
    e.radius = kSceneryRadius;
    e.group = kSceneryGroup;
    return i;
}

int16_t SpawnSmoke(int16_t x, int16_t y) {
    return SpawnEffect(Kind::Smoke, kSmokeLayer, "けむり.bmp", x, y);
}

int16_t SpawnBigSmoke(int16_t x, int16_t y) {
    return SpawnEffect(Kind::BigSmoke, kSmokeLayer, "けむり大.bmp", x, y);
}

int16_t SpawnMuzzle(int16_t x, int16_t y) {
    return SpawnEffect(Kind::Muzzle, kSmokeLayer, "マズル.bmp", x, y);
}

int16_t SpawnSplash(int16_t x, int16_t y) {
    return SpawnEffect(Kind::Splash, kSplashLayer, "水柱.bmp", x, y);
}

int16_t SpawnSparkle(int16_t x, int16_t y) {
    return SpawnPoint(Kind::Sparkle, "きらきら.bmp", x, y, kSparkleDrift, 0);
}

int16_t SpawnTear(int16_t x, int16_t y) { return SpawnPoint(Kind::Tear, "涙.bmp", x, y, 0, 0); }

int16_t SpawnSpirit(int16_t x, int16_t y, int16_t vx, int16_t vy) {
    return SpawnPoint(Kind::Spirit, nullptr, x, y, vx, vy);
}

int16_t UpdateCloud(int16_t i) {
    Entity& e = entities[i];
    Scroll(e);
    // The variant is the frame for the cloud's whole life.
    DrawStripFrame(Kind::Cloud, kCloudFrames, Mod(e.tick, kCloudFrames), e.x, e.y);
    if (e.x < kCloudGoneX || e.y < kCloudGoneY) return Vanish(i, Kind::Cloud);
    return i;
}

int16_t UpdateIsland(int16_t i) {
    Entity& e = entities[i];
    Scroll(e);
    const int32_t width = sprites[Kind::Island].width;
    if (e.tick == 0) {
        BltFast(Kind::Island, e.x, e.y, width, kTallIslandHeight, 0, 0);
    } else {
        BltFast(Kind::Island, e.x, e.y + kLowIslandDrop, width, kLowIslandHeight, 0,
                kLowIslandTop);
    }
    if (e.x < kIslandGoneX || e.y < kIslandGoneY) return Vanish(i, Kind::Island);
    return i;
}

int16_t UpdateWaves(int16_t i) {
    Entity& e = entities[i];
    e.x = static_cast<int16_t>(e.x + scrollX);
    const double bob = kWaveAmplitude * std::cos(Radians(e.tick * kWaveDegreesPerTick));
    e.y = Round16(e.y + scrollY + bob);
    e.tick = static_cast<int16_t>(e.tick + 1);
    if (e.tick > kWaveTicks) e.tick = static_cast<int16_t>(e.tick - kWaveTicks);
    const SpriteSlot& slot = sprites[Kind::Waves];
    BltFast(Kind::Waves, e.x, e.y, slot.width, slot.height, 0, 0);
    if (e.x < kIslandGoneX || e.y < kIslandGoneY) return Vanish(i, Kind::Waves);
    return i;
}

int16_t UpdateSmoke(int16_t i) { return PlayStrip(i, kSmokeFrames, kSmokeOffset, kSmokeOffset); }

int16_t UpdateBigSmoke(int16_t i) {
    return PlayStrip(i, kBigSmokeFrames, kBigSmokeOffset, kBigSmokeOffset);
}

int16_t UpdateSplash(int16_t i) {
    return PlayStrip(i, kSplashFrames, kSplashOffsetX, kSplashOffsetY);
}

// A muzzle flash is seen on exactly one frame, one of its two pictures chosen afresh.
int16_t UpdateMuzzle(int16_t i) {
    Entity& e = entities[i];
    Drift(e);
    const int32_t frame = RandomBelow(kMuzzleFrames);
    DrawStripFrame(Kind::Muzzle, kMuzzleFrames, frame, e.x - kMuzzleOffset, e.y - kMuzzleOffset);
    const int16_t shown = e.tick;
    e.tick = static_cast<int16_t>(shown + 1);
    if (shown == 0) return Vanish(i, Kind::Muzzle);
    return i;
}

// The sparkle stays where it was born: its vx is never applied.
int16_t UpdateSparkle(int16_t i) {
    Entity& e = entities[i];
    const int16_t shown = e.tick;
    DrawSteppedFrame(Kind::Sparkle, kSparkleFrames, kSparkleStep, shown, e.x - kSparkleOffset,
                     e.y - kSparkleOffset);
    e.tick = static_cast<int16_t>(shown + 1);
    if (shown == kSparkleLife - 1) return Vanish(i, Kind::Sparkle);
    return i;
}

int16_t UpdateTear(int16_t i) {
    Entity& e = entities[i];
    Drift(e);
    e.vy = static_cast<int16_t>(e.vy + kTearGravity);
    const int16_t shown = e.tick;
    DrawSteppedFrame(Kind::Tear, kTearFrames, kTearStep, shown, e.x - kTearOffset,
                     e.y - kTearOffset);
    e.tick = static_cast<int16_t>(shown + 1);
    if (shown == kTearLife - 1) return Vanish(i, Kind::Tear);
    return i;
}

// The spirit is pulled upward faster and faster and leaves a thinning trail of sparkles. Its
// tick cannot grow far: the lift takes it above y = -80 within a few dozen updates.
int16_t UpdateSpirit(int16_t i) {
    Entity& e = entities[i];
    Drift(e);
    e.vy = static_cast<int16_t>(e.vy - kSpiritLift);
    e.tick = static_cast<int16_t>(e.tick + 1);
    const double r = Random();
    if (Floor(r * e.tick / kSpiritTrail) == 0) SpawnSparkle(e.x, e.y);
    if (e.y < kSpiritGoneY) return RemoveEntity(i);
    return i;
}
