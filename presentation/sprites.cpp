#include "presentation/sprites.h"

#include <cstdint>

#include "entities/entity.h"

#include "render/display.h"
#include "entities/world.h"
#include "platform/bitmap.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/text_canvas.h"

namespace {

constexpr int kExitPictureMissing = 1;
// The minion, bullet and lover keep their references until the screen changes, so in a long
// stand before the battleship their counts could pass the 16-bit limit and wrap round to 0 and
// below. A count is held at the limit instead: only kinds whose counts stay small (one per live
// entity) ever give references back one by one.
constexpr int16_t kMaxRefs = INT16_MAX;

void TakeReference(SpriteSlot& s) {
    if (s.refs < kMaxRefs) ++s.refs;
}

// Surfaces made or released during a look-ahead, settled when it rewinds.
constexpr int kLookAheadSurfaceCapacity = 1024;
bool lookingAhead = false;
int32_t lookAheadSurfaces[kLookAheadSurfaceCapacity];
int lookAheadSurfaceCount = 0;

void RememberLookAheadSurface(int32_t surface) {
    if (surface != 0 && lookAheadSurfaceCount < kLookAheadSurfaceCapacity) {
        lookAheadSurfaces[lookAheadSurfaceCount++] = surface;
    }
}

// Frees a surface, or during a look-ahead only remembers it.
void FreeSurface(int32_t surface) {
    if (lookingAhead) {
        RememberLookAheadSurface(surface);
    } else {
        ddReleaseSurface(surface);
    }
}

bool HeldByTable(int32_t surface) {
    for (const SpriteSlot& s : sprites) {
        if (s.refs > 0 && s.surface == surface) return true;
    }
    return false;
}

// Makes the slot's surface from a bitmap and records its size; the surface is labelled with the
// slot so that the trace can name the source of every blit.
void MakeSurface(int16_t slot, int32_t bitmap) {
    SpriteSlot& s = sprites[slot];
    s.surface = ddCreateSurfaceFromBitmap(bitmap);
    if (lookingAhead) RememberLookAheadSurface(s.surface);
    ddSetSurfaceLabel(s.surface, slot);
    s.width = static_cast<int16_t>(ddGetWidth(s.surface));
    s.height = static_cast<int16_t>(ddGetHeight(s.surface));
}

}  // namespace

void LoadSprite(int16_t slot, const char* file) {
    SpriteSlot& s = sprites[slot];
    if (s.refs == 0) {
        const int32_t bitmap = LoadBitmapFile(file);
        if (bitmap == 0) FatalError(BitmapLoadError(), kExitPictureMissing);
        MakeSurface(slot, bitmap);
    }
    TakeReference(s);
}

void CaptureCanvas(int16_t slot) {
    SpriteSlot& s = sprites[slot];
    if (s.refs != 0) {
        TakeReference(s);
        return;
    }
    MakeSurface(slot, CanvasCapture());
    TakeReference(s);
}

void ReleaseSprite(int16_t slot) {
    SpriteSlot& s = sprites[slot];
    if (s.refs == 0) return;
    --s.refs;
    if (s.refs == 0) {
        FreeSurface(s.surface);
        s.surface = 0;
    }
}

int16_t Vanish(int16_t i, int16_t slot) {
    ReleaseSprite(slot);
    return RemoveEntity(theWorld, i);
}

void ReleaseAllSprites() {
    for (SpriteSlot& s : sprites) {
        s.refs = 0;
        if (s.surface != 0) FreeSurface(s.surface);
    }
}

void ResetSprites() {
    for (SpriteSlot& s : sprites) {
        s.surface = 0;
        s.refs = 0;
    }
}

void PlayEffect(const char* file) {
    if (soundOff != 0 || lookingAhead) return;
    SoundPlay(file);
    EffectLog& log = theWorld.effects;
    if (log.count < kEffectLogCapacity) log.names[log.count++] = file;
}

void ClearEffectLog() { theWorld.effects.count = 0; }

void BeginSpriteLookAhead() {
    lookingAhead = true;
    lookAheadSurfaceCount = 0;
}

void SettleLookAheadSurfaces() {
    for (int n = 0; n < lookAheadSurfaceCount; ++n) {
        const int32_t surface = lookAheadSurfaces[n];
        if (surface == 0 || HeldByTable(surface)) continue;
        ddReleaseSurface(surface);
        // Later copies of the same handle are now settled too.
        for (int m = n + 1; m < lookAheadSurfaceCount; ++m) {
            if (lookAheadSurfaces[m] == surface) lookAheadSurfaces[m] = 0;
        }
    }
    lookAheadSurfaceCount = 0;
}

void EndSpriteLookAhead() {
    SettleLookAheadSurfaces();
    lookingAhead = false;
}
