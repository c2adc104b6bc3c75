#pragma once
// The settings screen: sound effects, music and difficulty, the blinking return line and the
// controls, with an angel cursor. Ctrl (read by the frame tick) returns to the title.

#include <cstdint>

struct Game;

// Builds the whole settings screen; the sheet's index, or -1.
int16_t SpawnSettingsScreen(Game& game);
int16_t UpdateSettingsSheet(Game& game, int16_t i);
// Sets focusIndex to the cursor.
int16_t SpawnSettingsCursor(Game& game);
int16_t UpdateSettingsCursor(Game& game, int16_t i);
