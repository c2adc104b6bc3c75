#include "presentation/sprites.h"

#include "host/display.h"
#include "host/globals.h"
#include "platform/bitmap.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/text_canvas.h"

SpriteSlot sprites[kSpriteSlotCount];

namespace {

constexpr int kExitPictureMissing = 1;

const char* effectLog[kEffectLogCapacity];
int effectLogCount = 0;

// Makes the slot's surface from a bitmap and records its size; the surface is labelled with the
// slot so that the trace can name the source of every blit.
void MakeSurface(int16_t slot, int32_t bitmap) {
    SpriteSlot& s = sprites[slot];
    s.surface = ddCreateSurfaceFromBitmap(bitmap);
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
    ++s.refs;
}

void CaptureCanvas(int16_t slot) {
    SpriteSlot& s = sprites[slot];
    if (s.refs != 0) {
        ++s.refs;
        return;
    }
    MakeSurface(slot, CanvasCapture());
    ++s.refs;
}

void ReleaseSprite(int16_t slot) {
    SpriteSlot& s = sprites[slot];
    if (s.refs == 0) return;
    --s.refs;
    if (s.refs == 0) {
        ddReleaseSurface(s.surface);
        s.surface = 0;
    }
}

void ReleaseAllSprites() {
    for (SpriteSlot& s : sprites) {
        s.refs = 0;
        if (s.surface != 0) ddReleaseSurface(s.surface);
    }
}

void ResetSprites() {
    for (SpriteSlot& s : sprites) {
        s.surface = 0;
        s.refs = 0;
    }
}

void PlayEffect(const char* file) {
    if (soundOff != 0) return;
    SoundPlay(file);
    if (effectLogCount < kEffectLogCapacity) effectLog[effectLogCount++] = file;
}

int EffectLogCount() { return effectLogCount; }
const char* EffectLogEntry(int index) { return effectLog[index]; }
void ClearEffectLog() { effectLogCount = 0; }
