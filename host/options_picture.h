#pragma once
// The options screen's picture: the menu on a black sheet with a pink edge, over the game's
// frame dimmed, in the game's face and colours, a heart as the cursor.

#include <cstdint>
#include <string>
#include <vector>

#include "host/options_menu.h"
#include "host/options_records.h"

// Where the rows of a page go: their size in points, the first one's top and the pitch. They
// keep the page's own size and pitch while they fit above the line under them (the note that
// the settings cannot be saved on the first page, the help on the others), and close up, then
// shrink, when there are more; RowsBottom is the lowest the last row's letters may reach.
struct RowPlaces {
    int32_t points, top, pitch;
};
RowPlaces PlaceRows(MenuPage page, int rows);
int32_t RowsBottom(MenuPage page);

// Draws the picture, kFrameWidth x kFrameHeight RGB565, over the frame (black when there is
// none). With cannotSave, a note at the foot says that the settings cannot be saved. The
// records pages show the records (none when null).
void DrawOptionsPicture(const OptionsMenu& menu, const PlayerOptions& settings,
                        const uint16_t* gameFrame, bool cannotSave, uint16_t* picture,
                        const RecordsPage* records = nullptr);

// The text broken into lines no wider than the width at the size, at most `lines` of them, the
// last one ending in "…" when the text goes on beyond it.
std::vector<std::string> WrappedText(const std::string& text, int32_t points, int32_t width, size_t lines);
