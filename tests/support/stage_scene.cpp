/*
 * Builds small scenes directly in the world's entity pool so that tests control where things are
 * and how they move. BeginStageScene comes first because it empties the pool; the Place functions
 * then add entities and return their indices, or kNone when none was spawned. FillPool, PeekRandom
 * and the list search help a test set up or check limits, random draws and spawned effects.
 */
#include "support/stage_scene.h"

#include "core/entity.h"
#include "core/kinds.h"
#include "core/world.h"
#include "presentation/message.h"
#include "presentation/spawn.h"
#include "presentation/frame_list.h"
#include "presentation/sprites.h"
#include "stage/angel.h"
#include "stage/enemies.h"
#include "stage/heart.h"

namespace {
constexpr int16_t kHeartSpeed = 20;
constexpr int16_t kHeartCentre = 32;

// The spawned entity i given this velocity; i itself.
int16_t Hold(World& world, int16_t i, int16_t vx, int16_t vy) {
    // A failed spawn is passed through to the test, because kNone is not an entry that could be
    // written to.
    if (i == kNone) return kNone;
    // The spawner has already run, so any random numbers it drew for a velocity stay drawn even
    // though the velocity is replaced.
    world.entities[i].vx = vx;
    world.entities[i].vy = vy;
    return i;
}

// A shot placed without its spawner's aiming, so that it flies where the test says.
int16_t PlaceShot(Game& game, int16_t kind, int16_t x, int16_t y, int16_t vx, int16_t vy) {
    return Place(game, kind, x, y, [&](Entity& e) {
        e.vx = vx;
        e.vy = vy;
    });
}
}  // namespace

void BeginStageScene(Game& game, int16_t boardX, int16_t boardY) {
    World& world = game.world;
    ReleaseAllSprites(game);
    ResetEntities(world);
    world.screen = Screen::Game;
    world.scrollX = 0;
    world.scrollY = 0;
    world.score = 0;
    world.loveCount = 0;
    world.angelGone = 0;
    world.shipGone = 0;
    world.focusIndex = 0;
    // The board is spawned after the reset, which would otherwise wipe it and leave messageIndex
    // pointing at a free entry. The random stream is not reseeded here.
    world.messageIndex = SpawnMessage(game, boardX, boardY);
}

int16_t PlaceAngel(Game& game, int16_t x, int16_t y) { return SpawnAngel(game, x, y); }

int16_t PlaceMinion(Game& game, int16_t x, int16_t y, int16_t vx, int16_t vy) {
    return Hold(game.world, SpawnMinion(game, x, y), vx, vy);
}

int16_t PlaceTransport(Game& game, int16_t x, int16_t y, int16_t vx, int16_t vy) {
    return Hold(game.world, SpawnTransport(game, x, y), vx, vy);
}

int16_t PlaceLover(Game& game, int16_t x, int16_t y, int16_t vx, int16_t vy) {
    return Hold(game.world, SpawnLover(game, x, y), vx, vy);
}

int16_t PlaceBullet(Game& game, int16_t x, int16_t y, int16_t vx, int16_t vy) {
    return PlaceShot(game, Kind::Bullet, x, y, vx, vy);
}

int16_t PlaceCannonball(Game& game, int16_t x, int16_t y, int16_t vx, int16_t vy) {
    return PlaceShot(game, Kind::Cannonball, x, y, vx, vy);
}

int16_t PlaceHeartHitting(Game& game, int16_t cx, int16_t cy, int16_t shooter) {
    // Steps back from the wanted centre by the centre offset and one move to the right: for cx 100
    // the heart starts at x 48, moves to 68, and its centre is then at 100. Only x allows for the
    // move; y needs just the offset.
    return SpawnHeart(game, static_cast<int16_t>(cx - kHeartCentre - kHeartSpeed),
                      static_cast<int16_t>(cy - kHeartCentre), shooter);
}

std::vector<int16_t> FillPool(World& world) {
    std::vector<int16_t> fillers;
    // Runs until SpawnEntity refuses, so the next spawn a test tries meets a full pool.
    for (;;) {
        // Kind 0 is passed over by the walk; radius and group 0 keep it out of every search.
        const int16_t i = SpawnEntity(world, Kind::Free, kSpareLayer);
        if (i == kNone) break;
        world.entities[i].radius = 0;
        world.entities[i].group = kNoGroup;
        fillers.push_back(i);
    }
    return fillers;
}

double PeekRandom(const World& world, int ahead) {
    // Drawing from a copy leaves the world's own stream and its drawn count untouched.
    RandomState copy = world.random;
    double r = 0;
    // Makes ahead + 1 draws and keeps the last: 0 gives the next number, 2 the third from now.
    for (int n = 0; n <= ahead; ++n) r = Random(copy);
    return r;
}

int64_t RandomDrawn(const World& world) { return world.random.drawn; }

std::vector<int16_t> LiveOfKindWithTick(const World& world, int16_t kind, int16_t tick) {
    std::vector<int16_t> found;
    for (int16_t i = world.entities[world.listHead].next; i != kNone; i = world.entities[i].next) {
        if (world.entities[i].kind == kind && world.entities[i].tick == tick) found.push_back(i);
    }
    return found;
}
