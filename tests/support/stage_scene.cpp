#include "support/stage_scene.h"

#include "entities/entity.h"
#include "entities/kinds.h"
#include "entities/world.h"
#include "presentation/message.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"
#include "stage/angel.h"
#include "stage/enemies.h"
#include "stage/heart.h"

namespace {
constexpr int16_t kHeartSpeed = 20;
constexpr int16_t kHeartCentre = 32;

void Hold(int16_t i, int16_t vx, int16_t vy) {
    if (i == kNone) return;
    entities[i].vx = vx;
    entities[i].vy = vy;
}

// A shot placed without its spawner's aiming, so that it flies where the test says.
int16_t PlaceShot(int16_t kind, int16_t radius, int16_t x, int16_t y, int16_t vx, int16_t vy) {
    const int16_t i = SpawnAt(kind, x, y, {0, 0, radius});
    if (i == kNone) return kNone;
    Entity& e = entities[i];
    e.vx = vx;
    e.vy = vy;
    e.tick = 0;
    return i;
}
}  // namespace

void BeginStageScene(int16_t boardX, int16_t boardY) {
    ReleaseAllSprites();
    ResetEntities(theWorld);
    ResetSprites();
    screen = Screen::Game;
    scrollX = 0;
    scrollY = 0;
    score = 0;
    loveCount = 0;
    angelGone = 0;
    shipGone = 0;
    focusIndex = 0;
    messageIndex = SpawnMessage(boardX, boardY);
}

int16_t PlaceAngel(int16_t x, int16_t y) { return SpawnAngel(x, y); }

int16_t PlaceMinion(int16_t x, int16_t y, int16_t vx, int16_t vy) {
    const int16_t i = SpawnMinion(x, y);
    Hold(i, vx, vy);
    return i;
}

int16_t PlaceTransport(int16_t x, int16_t y, int16_t vx, int16_t vy) {
    const int16_t i = SpawnTransport(x, y);
    Hold(i, vx, vy);
    return i;
}

int16_t PlaceLover(int16_t x, int16_t y, int16_t vx, int16_t vy) {
    const int16_t i = SpawnLover(x, y);
    Hold(i, vx, vy);
    return i;
}

int16_t PlaceBullet(int16_t x, int16_t y, int16_t vx, int16_t vy) {
    return PlaceShot(Kind::Bullet, 5, x, y, vx, vy);
}

int16_t PlaceCannonball(int16_t x, int16_t y, int16_t vx, int16_t vy) {
    return PlaceShot(Kind::Cannonball, 40, x, y, vx, vy);
}

int16_t PlaceHeartHitting(int16_t cx, int16_t cy, int16_t shooter) {
    return SpawnHeart(static_cast<int16_t>(cx - kHeartCentre - kHeartSpeed),
                      static_cast<int16_t>(cy - kHeartCentre), shooter);
}

std::vector<int16_t> FillPool() {
    std::vector<int16_t> fillers;
    for (;;) {
        // Kind 0 is passed over by the walk; radius and group 0 keep it out of every search.
        const int16_t i = SpawnEntity(theWorld, Kind::Free, kSpareLayer);
        if (i == kNone) break;
        entities[i].radius = 0;
        entities[i].group = kNoGroup;
        fillers.push_back(i);
    }
    return fillers;
}

double PeekRandom(int ahead) {
    const RandomState saved = theWorld.random;
    double r = 0;
    for (int n = 0; n <= ahead; ++n) r = Random(theWorld.random);
    theWorld.random = saved;
    return r;
}

int64_t RandomDrawn() { return theWorld.random.drawn; }

std::vector<int16_t> LiveOfKindWithTick(int16_t kind, int16_t tick) {
    std::vector<int16_t> found;
    for (int16_t i = entities[listHead].next; i != kNone; i = entities[i].next) {
        if (entities[i].kind == kind && entities[i].tick == tick) found.push_back(i);
    }
    return found;
}
