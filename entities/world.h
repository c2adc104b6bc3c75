#pragma once
// The world: every piece of state that decides what the game does next, in one plain record.
// Starting the program afresh is assigning a new World; a copy of it is a snapshot that a
// look-ahead can play on and put back exactly. Nothing outside it changes what a tick does.
//
// The game's code names each part by its own name (`entities`, `score`, `focusIndex`, ...):
// those names are references into the one record below.

#include <cstdint>

#include "entities/entity.h"
#include "entities/kinds.h"
#include "entities/random.h"

namespace Screen {
enum : int16_t { Title = 0, Game = 1, Settings = 2 };
}

namespace Difficulty {
enum : int16_t { Easy = 0, Normal = 1, Hard = 2 };
}
constexpr int kDifficultyCount = 3;

// One slot of the sprite table: a display surface and its reference count and size.
struct SpriteSlot {
    int32_t surface;  // display surface handle; 0 = none
    int16_t refs;     // references held; 0 = empty
    int16_t width;    // the surface's size when it was made
    int16_t height;
};
// Slot k holds the picture of kind k.
constexpr int16_t kSpriteSlotCount = kKindCount;

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kMenuPink{255, 128, 128};

// The text canvas's settings, which keep their values from one use to the next. Its font
// starts at 15.75 points; every use sets its own size before printing.
struct CanvasState {
    Rgb colour = kWhite;
    int16_t points = 16;
    int16_t cursorX = 0;
    int16_t cursorY = 0;
};

// The effects started in the current tick, in order (the trace lists them). Effects past the
// capacity still play but are not listed.
constexpr int kEffectLogCapacity = 64;
struct EffectLog {
    const char* names[kEffectLogCapacity];
    int count;
};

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
    // The entity pool and its display list (entities/entity.h).
    Entity entities[kPoolSize];
    int16_t listHead;                // always 0, the sentinel
    int16_t freeHead = kNone;        // top of the free stack; -1 when the pool is exhausted
    int16_t layerTail[kLayerCount];  // last node of layer L or of a lower layer; 0 = none

    SpriteSlot sprites[kSpriteSlotCount];

    int16_t screen;      // current screen
    int32_t backColour;  // pixel value of black, from ddColor(0)
#define NUI_GLOBAL_FIELD(type, name) type name;
    NUI_TRACED_GLOBALS(NUI_GLOBAL_FIELD)
#undef NUI_GLOBAL_FIELD

    RandomState random;
    CanvasState canvas;
    // Ctrl in the tick before; before the first tick it counts as held, so that a press held
    // since start-up, or since a game or the settings returned to the title, never also ends
    // the program.
    bool ctrlWasDown = true;
    uint8_t tickKeys;  // the keys every poll of this tick sees (KeyBits)
    EffectLog effects;
};

extern World theWorld;

// The parts of the world by their own names.
inline Entity (&entities)[kPoolSize] = theWorld.entities;
inline int16_t& listHead = theWorld.listHead;
inline int16_t& freeHead = theWorld.freeHead;
inline int16_t (&layerTail)[kLayerCount] = theWorld.layerTail;
inline SpriteSlot (&sprites)[kSpriteSlotCount] = theWorld.sprites;
inline int16_t& screen = theWorld.screen;
inline int32_t& backColour = theWorld.backColour;
#define NUI_GLOBAL_ALIAS(type, name) inline type& name = theWorld.name;
NUI_TRACED_GLOBALS(NUI_GLOBAL_ALIAS)
#undef NUI_GLOBAL_ALIAS
