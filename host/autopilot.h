#pragma once
// The autopilot: the game plays itself, choosing the keys of every tick through the same poll a
// player's keys go through. In a game it tries each way to move for a few frames ahead on a copy
// of the world (game/snapshot.h) and keeps the one that stays alive and lines the hearts up with
// the enemies; the real game's state and random stream are untouched by the trials.

#include <cstdint>

struct World;

// The difficulty the autopilot plays at: it sets it on the settings screen first when the
// setting differs. -1 = play at whatever is set.
void SetAutopilotDifficulty(int16_t wanted);
// The keys (KeyBits) for the coming tick, chosen from the game as it stands.
uint8_t AutopilotKeys(const World& world);
// Forgets what the autopilot remembers between ticks.
void ResetAutopilot();
