#pragma once
// The angel cursor both menu screens use: the same picture, fields and flapping, drawn beside
// the row it points at.

#include <cstdint>

struct Game;
struct World;

// For a held key that may act: true (and the latch set) when the latch was free, so a key acts
// once per press; false while the press that acted is still held.
bool TakeLatch(World& world, int16_t i);
// Up, else Down, moves the cursor one row up or down, once per press. True when either is held
// (whether or not it acted); the caller then leaves the latch alone.
bool StepRowOnPress(World& world, int16_t i);

// Spawns a cursor of the kind (TitleCursor or SettingsCursor) in layer 4 on row 0, with the
// angel's collision values (no collision test ever looks at it), and makes it the focus.
// -1 when the pool is full.
int16_t SpawnAngelCursor(Game& game, int16_t kind);
// Where a menu's cursor stands: its rows, and where row 0 is drawn and how far apart rows are.
struct CursorRows {
    int16_t count;
    int32_t x;
    int32_t top;
    int32_t height;
};
// Wraps the cursor's row into the menu's rows, advances the flapping (the step cycles 1, 2, 3,
// so it never grows) and draws the frame it picks with its top left at
// (x, top + height x row).
void FlapAndDrawAngelCursor(Game& game, int16_t i, const CursorRows& rows);
