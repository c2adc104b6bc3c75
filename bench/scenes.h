#pragma once
// Recorded moments of the game for the frame-cost benchmark: the autopilot plays the stage from
// start-up with a fixed seed, headless and in this process, and stops just before the chosen
// tick. The world there is saved (a copy), so the tick can be played again and again from
// exactly the same state, with the same sprites and the same random numbers, drawing its list
// as it does in play.

#include <cstdint>
#include <string>

struct SceneChoice {
    const char* name;
    int64_t tick;       // the tick that is measured
    int32_t entities;   // live entities after it
    bool titleOnly;     // no key is held, so the title stays; else the autopilot plays
};

// Plays the autopilot's game once past the battle and picks the measured ticks: the title, and
// the tick with the most live entities of the open sky, of the flight over the sea and of the
// battleship battle, among the ticks that make no surface (those pay for a picture besides
// their drawing).
struct SceneTicks {
    SceneChoice title, sky, sea, battle;
};
SceneTicks ChooseSceneTicks();

// Sets the game up just before the scene's tick, with that tick's keys held; the scene before is
// put away first. Replays forward from the scene before when it can, otherwise from start-up.
void EnterScene(const SceneChoice& scene);
// Plays the tick of the entered scene once more from the saved state: its walk, then its list's
// clears and blits drawn into the back buffer and the frame flipped. The list's sounds, pictures
// and texts are left out, so that the saved state stays whole. RewindScene puts it back.
void PlaySceneTick();
// The same tick's walk alone, its list not drawn: what the game's own logic costs.
void WalkSceneTick();
// Back to the state saved before the tick.
void RewindScene();

// What the tick draws, counted in one untimed play.
struct SceneDrawing {
    int64_t pixels;  // written to the back buffer after clipping, key pixels left out
    int32_t blits;
    int32_t entities;
    bool makesSurface;  // the tick makes a surface, so its cost includes a picture's set-up
};
SceneDrawing MeasureSceneDrawing();
