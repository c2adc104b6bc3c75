#pragma once
// Test support: game scenes built by hand, without the stage script. A test starts an empty
// stage, places the angel, the enemies and their shots where it needs them, and walks the
// display list with GameTest::Walk.

#include <cstdint>
#include <vector>

#include "core/random.h"

struct Game;
struct World;

// An empty pool and sprite table on the game screen, with no scroll, and the message board at
// (boardX, boardY) in messageIndex.
void BeginStageScene(Game& game, int16_t boardX = 60, int16_t boardY = 200);

// The angel at (x, y), as the stage script spawns it.
int16_t PlaceAngel(Game& game, int16_t x, int16_t y);
// A minion, a transport or a lover at (x, y) held still (velocity (0, 0)) unless a velocity is
// given; their spawners draw or aim their velocity, which a scene usually wants fixed.
int16_t PlaceMinion(Game& game, int16_t x, int16_t y, int16_t vx = 0, int16_t vy = 0);
int16_t PlaceTransport(Game& game, int16_t x, int16_t y, int16_t vx = 0, int16_t vy = 0);
int16_t PlaceLover(Game& game, int16_t x, int16_t y, int16_t vx = 0, int16_t vy = 0);
// An enemy shot at (x, y) with the given velocity: a bullet (layer 6) or a cannonball
// (layer 5), with the fields and the sprite reference their spawners give them. Nothing else
// happens (no aim, no muzzle smoke, no sound).
int16_t PlaceBullet(Game& game, int16_t x, int16_t y, int16_t vx = 0, int16_t vy = 0);
int16_t PlaceCannonball(Game& game, int16_t x, int16_t y, int16_t vx = 0, int16_t vy = 0);
// A heart whose collision centre is at (cx, cy) once it has made its next move.
int16_t PlaceHeartHitting(Game& game, int16_t cx, int16_t cy, int16_t shooter);

// Takes every free pool entry with an inert filler that is walked over, found by nothing and
// drawn nowhere. Returns the fillers' indices.
std::vector<int16_t> FillPool(World& world);

// The random number the next draw will give, without drawing it.
double PeekRandom(const World& world, int ahead = 0);
// Numbers drawn from the stream so far.
int64_t RandomDrawn(const World& world);

// The live entities of a kind whose tick equals `tick` (for effects: those born this walk
// after one update have tick 1).
std::vector<int16_t> LiveOfKindWithTick(const World& world, int16_t kind, int16_t tick);
