#pragma once
// The sprite table: 30 reference-counted slots, each holding one display surface and its size.
// The slot of a picture is the kind number of the entity that draws it. A surface is made when
// its slot goes from no reference to one and freed when the count falls back to zero or when
// the screen changes. Also the one sound operation, PlayEffect.

#include <cstdint>

#include "entities/world.h"

// Takes a reference on the slot, loading the picture file into it when the slot is empty (the
// file name is not looked at otherwise). A file that cannot be loaded stops the program.
void LoadSprite(int16_t slot, const char* file);
// Takes a reference on the slot, capturing the text canvas into it when the slot is empty.
void CaptureCanvas(int16_t slot);
// Drops one reference; frees the surface when none is left. An empty slot stays as it is.
void ReleaseSprite(int16_t slot);
// Gives back one reference on the slot and removes entity i; returns its predecessor on the
// display list, from which the walk goes on.
int16_t Vanish(int16_t i, int16_t slot);
// Frees every loaded surface and sets every count to 0; the handles are left stale.
void ReleaseAllSprites();
// Forgets every handle and every count.
void ResetSprites();

// Plays the wave file without waiting, unless soundOff is set.
void PlayEffect(const char* file);

// A look-ahead (game/snapshot.h) plays frames on a copy of the game. While it runs no effect
// sounds or is logged, and no surface is really freed: surfaces made or released meanwhile are
// remembered, and SettleLookAheadSurfaces, called once the sprite table has been put back,
// frees those the restored table does not hold.
void BeginSpriteLookAhead();
void SettleLookAheadSurfaces();
void EndSpriteLookAhead();

// The effects started in this tick are listed in world.effects (for the trace).
void ClearEffectLog();
