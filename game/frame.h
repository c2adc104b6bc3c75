#pragma once
// Start-up, the frame tick and the two screen resets: the skeleton of the game. Each tick runs
// exactly one frame; a screen is nothing but a set of entities, and changing screen is always a
// full reset followed by the new screen's spawner.

#include <cstdint>

// Start-up, in its order: seeds the random numbers, opens the display for the window (0 = the
// headless display), sets the defaults and builds the title. False when the display could not
// be opened: then nothing after that step has run and no tick may run.
bool Startup(uint64_t seed, int32_t window);

enum class TickResult { Continue, Quit };

// Called after the flip of every tick, before the keys and flags that change the screen are
// tested: the trace and the screenshots hook in here. Never changes game state.
using AfterFlipHook = void (*)();
void SetAfterFlipHook(AfterFlipHook hook);

// One frame: clear, walk the display list, flip, then the screen changes. Quit when Ctrl ended
// the program on the title (ddQuit has then been called).
TickResult FrameTick();

// One tick of the game with these keys held (KeyBits): the tick's blit and effect logs are
// emptied, then FrameTick runs. The one way the game is played: by the host's loop, the tests,
// the replay search and the benchmark.
TickResult RunTick(uint8_t keys);

// One walk over the display list, calling each entity's handler (game/kind_table.cpp).
void UpdateEntities();

// The reset before a game.
void StartGame();
// The full reset back to the title; spawns nothing itself.
void ResetToTitle();

// Puts every piece of game memory back as it is when the program starts (a fresh world; the
// surfaces of the sprite table freed): for a second run in the same process, as the tests make.
void ResetGameMemory();
