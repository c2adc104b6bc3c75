#pragma once
// The options screen's picture: the menu on a black sheet with a pink edge, over the game's
// frame dimmed, in the game's face and colours, a heart as the cursor.

#include <cstdint>

#include "host/options_menu.h"

// Draws the picture, kFrameWidth x kFrameHeight RGB565, over the frame (black when there is
// none). With cannotSave, a note at the foot says that the settings cannot be saved.
void DrawOptionsPicture(const OptionsMenu& menu, const PlayerSettings& settings,
                        const uint16_t* gameFrame, bool cannotSave, uint16_t* picture);
