/*
 * Holds the one definition of each variable that the header declares extern for its users.
 */
#include "host/globals.h"

int16_t screen = 0;
int32_t backColour = 0;
int16_t soundOff = 0;
int16_t musicOff = 0;
int16_t difficulty = 0;
int16_t scrollX = 0;
int16_t scrollY = 0;
int16_t bossLife = 0;
int16_t shipGone = 0;
int16_t angelGone = 0;
int32_t score = 0;
int16_t loveCount = 0;
int16_t focusIndex = 0;
int16_t messageIndex = 0;
