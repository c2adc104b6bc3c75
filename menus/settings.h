#pragma once
// The settings screen: sound effects, music and difficulty, the blinking return line and the
// controls, with an angel cursor. Ctrl (read by the frame tick) returns to the title.

#include <cstdint>

// Builds the whole settings screen; the sheet's index, or -1.
int16_t SpawnSettingsScreen();
void UpdateSettingsSheet(int16_t i);
// Sets focusIndex to the cursor.
int16_t SpawnSettingsCursor();
void UpdateSettingsCursor(int16_t i);
