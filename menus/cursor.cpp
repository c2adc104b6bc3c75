#include "menus/cursor.h"

#include "entities/entity.h"
#include "entities/kinds.h"
#include "entities/numeric.h"
#include "entities/world.h"
#include "presentation/draw.h"
#include "presentation/sprites.h"

namespace {
constexpr int16_t kAngelHit = 56;
constexpr int16_t kAngelRadius = 7;
constexpr int32_t kAngelFrames = 3;
}  // namespace

bool TakeLatch(int16_t i) {
    Entity& e = entities[i];
    if (e.latch != 0) return false;
    e.latch = 1;
    return true;
}

int16_t SpawnAngelCursor(int16_t kind) {
    const int16_t i = SpawnEntity(kind, kAngelLayer);
    if (i == kNone) return kNone;
    LoadSprite(kind, "天使.bmp");
    Entity& e = entities[i];
    e.x = 0;
    e.y = 0;
    e.tick = 0;
    e.latch = 0;
    e.hitX = kAngelHit;
    e.hitY = kAngelHit;
    e.radius = kAngelRadius;
    e.group = kNoGroup;
    focusIndex = i;
    return i;
}

void FlapAndDrawAngelCursor(int16_t i, int32_t x, int32_t top, int32_t rowHeight) {
    Entity& e = entities[i];
    const int16_t kind = e.kind;
    e.tick = static_cast<int16_t>(e.tick + 1);
    if (e.tick > kAngelFrames) e.tick = static_cast<int16_t>(e.tick - kAngelFrames);
    const int32_t k = Mod(e.tick, kAngelFrames);
    BitBlt(kind, x, top + rowHeight * e.y, StripFrameWidth(kind, kAngelFrames),
           sprites[kind].height, StripFrameX(kind, kAngelFrames, k), 0);
}
