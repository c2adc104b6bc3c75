#pragma once
// The world: every piece of state that decides what the game does next, in one plain record.
// Starting the program afresh is assigning a new World; a copy of it is a snapshot that a
// look-ahead can play on and throw away. Nothing outside it changes what a tick does. The game's
// code is handed the world it plays on (a World&, or inside a tick the Game of
// presentation/frame_list.h); whoever runs the game owns the record.

#include <cstdint>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/random.h"

namespace Screen {
enum : int16_t { Title = 0, Game = 1, Settings = 2 };
}

namespace Difficulty {
enum : int16_t { Easy = 0, Normal = 1, Hard = 2 };
}
constexpr int kDifficultyCount = 3;

// One slot of the sprite table as the game keeps it: the references held on the slot's
// picture and the picture's size, which every blit from it is measured by. The surface that
// holds its pixels is the presentation's (presentation/frame_list.h), not the game's.
struct PictureSlot {
    int16_t refs;   // references held; 0 = empty
    int16_t width;  // the picture's size when it was last loaded; kept while empty
    int16_t height;
};
// Slot k holds the picture of kind k.
constexpr int16_t kSpriteSlotCount = kKindCount;

// The globals the trace shows, in the trace's order: type and name, one row each. The record
// below and the trace's writer are both made from this list.
#define NUI_TRACED_GLOBALS(X)                                                                    \
    X(int16_t, scrollX)      /* scroll step of the current frame, pixels */                      \
    X(int16_t, scrollY)                                                                          \
    X(int16_t, bossLife)     /* captain's remaining life; below 0 = captain downed */            \
    X(int16_t, shipGone)     /* 1: the battleship has left the screen; ends the game */          \
    X(int16_t, angelGone)    /* 1: the angel's dying sequence is over; ends the game */          \
    X(int32_t, score)        /* points of the current game */                                    \
    X(int16_t, loveCount)    /* lovers caught; above 20 summons the companion (then -100) */     \
    X(int16_t, focusIndex)   /* the angel in a game, the cursor on the menus */                  \
    X(int16_t, messageIndex) /* the message board in a game */                                   \
    X(int16_t, soundOff)     /* 1 = sound effects muted */                                       \
    X(int16_t, musicOff)     /* shown on the settings' music row; always 1 once started */       \
    X(int16_t, difficulty)   /* 0 easy, 1 normal, 2 hard */

struct World {
    // The entity pool and its display list (core/entity.h).
    Entity entities[kPoolSize];
    int16_t listHead;                // always 0, the sentinel
    int16_t freeHead = kNone;        // top of the free stack; -1 when the pool is exhausted
    int16_t layerTail[kLayerCount];  // last node of layer L or of a lower layer; 0 = none

    PictureSlot sprites[kSpriteSlotCount];

    int16_t screen;      // current screen
    int32_t backColour;  // the title's and settings' clear: the pixel value of black
#define NUI_GLOBAL_FIELD(type, name) type name;
    NUI_TRACED_GLOBALS(NUI_GLOBAL_FIELD)
#undef NUI_GLOBAL_FIELD

    RandomState random;
    // Ctrl in the tick before; before the first tick it counts as held, so that a press held
    // since start-up, or since a game or the settings returned to the title, never also ends
    // the program.
    bool ctrlWasDown = true;
    uint8_t tickKeys;  // the keys every poll of this tick sees (KeyBits)
};
