#pragma once
// The sprite table: one reference-counted slot per kind, kept in the world (its counts and
// sizes); the slot of a picture is the kind number of the entity that draws it. A slot's surface
// is made when the slot goes from no reference to one and freed when the count falls back to
// zero or when the screen changes: both are commands of the tick's list, carried out when it is
// played. Also the one sound operation, PlayEffect.

#include <cstdint>

struct Game;

// Takes a reference on the slot, loading the picture file into it when the slot is empty (the
// file name is not looked at otherwise). A file that cannot be loaded stops the program.
void LoadSprite(Game& game, int16_t slot, const char* file);
// Takes a reference on the slot, capturing the text canvas into it when the slot is empty.
void CaptureCanvas(Game& game, int16_t slot);
// Drops one reference; frees the surface when none is left. An empty slot stays as it is.
void ReleaseSprite(Game& game, int16_t slot);
// Gives back one reference on the slot and removes entity i; returns its predecessor on the
// display list, from which the walk goes on.
int16_t Vanish(Game& game, int16_t i, int16_t slot);
// Sets every count to 0 and frees every surface; the sizes are kept.
void ReleaseAllSprites(Game& game);

// Starts the wave file without waiting, unless soundOff is set.
void PlayEffect(Game& game, const char* file);
