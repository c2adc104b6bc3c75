#pragma once
// Start-up, the tick and the two screen resets: the skeleton of the game. A tick is a function
// of the world and the keys that hands back a frame: the walk changes the world and fills the
// tick's list (presentation/frame_list.h), the list is played into the back buffer and shown,
// then the screen may change. A screen is nothing but a set of entities, and changing screen is
// always a full reset followed by the new screen's spawner.

#include <cstdint>

#include "render/display.h"

struct FrameList;
struct Game;
struct World;

// Start-up, in its order: seeds the random numbers, sets the defaults and builds the title,
// whose pictures and texts are made before it returns.
void Startup(World& world, FrameList& frame, uint64_t seed);

enum class TickResult { Continue, Quit };

// What becomes of each tick's finished frame, as whoever runs the game hands it to the tick.
// `present` shows it (none: nobody watches); `afterFlip` is then called with the world as drawn
// and the tick's list, before the keys and flags that change the screen are tested: the trace
// and the screenshots are taken there. Neither changes game state.
using AfterFlipStep = void (*)(const World& world, const FrameList& frame);
struct FrameHandoff {
    FramePresenter present = nullptr;
    AfterFlipStep afterFlip = nullptr;
};

// The tick up to the end of its walk, with these keys held (KeyBits): the list emptied, the
// back buffer's clear and every handler's commands appended. Changes the world and the list
// and nothing else, so that a look-ahead is this on a copy of the world.
void WalkTick(Game& game, uint8_t keys);

// One whole tick: WalkTick, the list played into the back buffer, the frame flipped to
// handoff.present and handed to handoff.afterFlip, then the screen changes, whose pictures and
// texts are made before it returns (a headless game hands its frames to nobody). Quit when Ctrl
// ended the program on the title (every surface has then been freed). The one way the game is
// played: by the host's loop, the tests, the replay search and the benchmark.
TickResult RunTick(World& world, uint8_t keys, FrameList& frame, const FrameHandoff& handoff = {});

// One walk over the display list, calling each entity's handler (game/kind_table.cpp).
void UpdateEntities(Game& game);

// The reset before a game.
void StartGame(Game& game);
// The full reset back to the title; spawns nothing itself.
void ResetToTitle(Game& game);

// Puts every piece of game memory back as it is when the program starts (a fresh world, an
// empty list, the sprite table's surfaces freed): for a second run in the same process, as the
// tests make.
void ResetGameMemory(World& world, FrameList& frame);
