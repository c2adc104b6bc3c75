#pragma once
// The game's global state, through which the entity handlers, the screens and the frame tick
// talk to each other. All hold zero when the program starts (see ResetGameMemory).

#include <cstdint>

namespace Screen {
enum : int16_t { Title = 0, Game = 1, Settings = 2 };
}

namespace Difficulty {
enum : int16_t { Easy = 0, Normal = 1, Hard = 2 };
}
constexpr int kDifficultyCount = 3;

extern int16_t screen;       // current screen
extern int32_t backColour;   // pixel value of black, from ddColor(0)
extern int16_t soundOff;     // 1 = sound effects muted
extern int16_t musicOff;     // shown on the settings' music row; always 1
extern int16_t difficulty;   // 0 easy, 1 normal, 2 hard
extern int16_t scrollX;      // scroll step of the current frame, pixels
extern int16_t scrollY;
extern int16_t bossLife;     // captain's remaining life; below 0 = captain downed
extern int16_t shipGone;     // 1: the battleship has left the screen; ends the game
extern int16_t angelGone;    // 1: the angel's dying sequence is over; ends the game
extern int32_t score;        // points of the current game
extern int16_t loveCount;    // lovers caught; above 20 summons the companion (then -100)
extern int16_t focusIndex;   // the angel in a game, the cursor on the menus
extern int16_t messageIndex; // the message board in a game
