#pragma once
// The sprite table: 30 reference-counted slots, each holding one display surface and its size.
// The slot of a picture is the kind number of the entity that draws it. A surface is made when
// its slot goes from no reference to one and freed when the count falls back to zero or when
// the screen changes. Also the one sound operation, PlayEffect.

#include <cstdint>

struct SpriteSlot {
    int32_t surface;  // display surface handle; 0 = none
    int16_t refs;     // references held; 0 = empty
    int16_t width;    // the surface's size when it was made
    int16_t height;
};

constexpr int16_t kSpriteSlotCount = 30;
extern SpriteSlot sprites[kSpriteSlotCount];

// Takes a reference on the slot, loading the picture file into it when the slot is empty (the
// file name is not looked at otherwise). A file that cannot be loaded stops the program.
void LoadSprite(int16_t slot, const char* file);
// Takes a reference on the slot, capturing the text canvas into it when the slot is empty.
void CaptureCanvas(int16_t slot);
// Drops one reference; frees the surface when none is left. An empty slot stays as it is.
void ReleaseSprite(int16_t slot);
// Frees every loaded surface and sets every count to 0; the handles are left stale.
void ReleaseAllSprites();
// Forgets every handle and every count.
void ResetSprites();

// Plays the wave file without waiting, unless soundOff is set.
void PlayEffect(const char* file);

// A look-ahead (host/snapshot.h) plays frames on a copy of the game. While it runs no effect
// sounds or is logged, and no surface is really freed: surfaces made or released meanwhile are
// remembered, and SettleLookAheadSurfaces, called once the sprite table has been put back,
// frees those the restored table does not hold.
void BeginSpriteLookAhead();
void SettleLookAheadSurfaces();
void EndSpriteLookAhead();

// The effects started since the last ClearEffectLog, in order (for the trace).
constexpr int kEffectLogCapacity = 64;
int EffectLogCount();
const char* EffectLogEntry(int index);
void ClearEffectLog();
