#pragma once
// The title screen: the title picture with sparkles, the blinking key prompt, the menu on the
// message board and the angel cursor. The keys that leave the title are read by the frame tick.

#include <cstdint>

// Builds the whole title screen into the freshly reset pool; the title picture's index, or -1.
int16_t SpawnTitleScreen();
void UpdateTitleLogo(int16_t i);
int16_t SpawnTitlePrompt();
void UpdateTitlePrompt(int16_t i);
// Sets focusIndex to the cursor.
int16_t SpawnTitleCursor();
void UpdateTitleCursor(int16_t i);
