#include "presentation/sprites.h"

#include <cstdint>

#include "core/entity.h"
#include "core/world.h"
#include "platform/bitmap.h"
#include "platform/system.h"
#include "platform/text_canvas.h"
#include "presentation/frame_list.h"

namespace {

constexpr int kExitPictureMissing = 1;
// The minion, bullet and lover keep their references until the screen changes, so in a long
// stand before the battleship their counts could pass the 16-bit limit and wrap round to 0 and
// below. A count is held at the limit instead: only kinds whose counts stay small (one per live
// entity) ever give references back one by one.
constexpr int16_t kMaxRefs = INT16_MAX;

void TakeReference(PictureSlot& s) {
    if (s.refs < kMaxRefs) ++s.refs;
}

}  // namespace

void LoadSprite(Game& game, int16_t slot, const char* file) {
    PictureSlot& s = game.world.sprites[slot];
    if (s.refs == 0) {
        const int32_t bitmap = LoadBitmapFile(file);
        if (bitmap == 0) FatalError(BitmapLoadError(), kExitPictureMissing);
        const BitmapPixels picture = GetBitmap(bitmap);
        s.width = static_cast<int16_t>(picture.width);
        s.height = static_cast<int16_t>(picture.height);
        Append(game.list, {.op = Op::LoadPicture, .slot = slot, .value = bitmap});
    }
    TakeReference(s);
}

void CaptureCanvas(Game& game, int16_t slot) {
    PictureSlot& s = game.world.sprites[slot];
    if (s.refs == 0) {
        s.width = static_cast<int16_t>(kCanvasWidth);
        s.height = static_cast<int16_t>(kCanvasHeight);
        Append(game.list, {.op = Op::CapturePicture, .slot = slot});
    }
    TakeReference(s);
}

void ReleaseSprite(Game& game, int16_t slot) {
    PictureSlot& s = game.world.sprites[slot];
    if (s.refs == 0) return;
    --s.refs;
    if (s.refs == 0) Append(game.list, {.op = Op::ReleasePicture, .slot = slot});
}

int16_t Vanish(Game& game, int16_t i, int16_t slot) {
    ReleaseSprite(game, slot);
    return RemoveEntity(game.world, i);
}

void ReleaseAllSprites(Game& game) {
    for (PictureSlot& s : game.world.sprites) s.refs = 0;
    Append(game.list, {.op = Op::ReleaseAll});
}

void PlayEffect(Game& game, const char* file) {
    if (game.world.soundOff != 0) return;
    Append(game.list, {.op = Op::Sound, .text = file});
}
