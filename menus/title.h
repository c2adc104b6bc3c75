#pragma once
// The title screen: the title picture with sparkles, the blinking key prompt, the menu on the
// message board and the angel cursor. The keys that leave the title are read by the frame tick.

#include <cstdint>

struct Game;

// Builds the whole title screen into the freshly reset pool; the title picture's index, or -1.
int16_t SpawnTitleScreen(Game& game);
int16_t UpdateTitleLogo(Game& game, int16_t i);
int16_t SpawnTitlePrompt(Game& game);
int16_t UpdateTitlePrompt(Game& game, int16_t i);
// Sets focusIndex to the cursor.
int16_t SpawnTitleCursor(Game& game);
int16_t UpdateTitleCursor(Game& game, int16_t i);
