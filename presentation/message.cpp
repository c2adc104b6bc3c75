#include "presentation/message.h"

#include "entities/entity.h"
#include "entities/world.h"
#include "entities/kinds.h"
#include "presentation/draw.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"

void ShowMessage(std::initializer_list<const char*> lines, Rgb colour, int16_t points) {
    ReleaseSprite(kMessageSlot);
    ClearCanvas();
    SetCanvasColour(colour);
    SetCanvasFontSize(points);
    for (const char* line : lines) PrintLine(line);
    CaptureCanvas(kMessageSlot);
}

int16_t SpawnMessage(int16_t x, int16_t y) {
    const int16_t i = SpawnKind(Kind::Message);
    if (i == kNone) return kNone;
    entities[i].x = x;
    entities[i].y = y;
    return i;
}

void UpdateMessage(int16_t i) {
    const SpriteSlot& slot = sprites[kMessageSlot];
    if (slot.refs == 0) return;
    BitBlt(kMessageSlot, entities[i].x, entities[i].y, slot.width, slot.height, 0, 0);
}
