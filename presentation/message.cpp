#include "presentation/message.h"

#include <array>
#include <cstddef>

#include "entities/entity.h"
#include "entities/world.h"
#include "entities/kinds.h"
#include "presentation/draw.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"

namespace {

constexpr size_t kMostLines = 3;

void Show(const char* const* lines, size_t count, Rgb colour, int16_t points) {
    ReleaseSprite(kMessageSlot);
    ClearCanvas();
    SetCanvasColour(colour);
    SetCanvasFontSize(points);
    for (size_t n = 0; n < count; ++n) PrintLine(lines[n]);
    CaptureCanvas(kMessageSlot);
}

}  // namespace

void ShowMessage(std::initializer_list<const char*> lines, Rgb colour, int16_t points) {
    Show(lines.begin(), lines.size(), colour, points);
}

void ShowMessage(std::initializer_list<TextId> lines, Rgb colour, int16_t points) {
    std::array<const char*, kMostLines> texts{};
    size_t count = 0;
    for (TextId id : lines) {
        if (count < kMostLines) texts[count++] = Text(id);
    }
    Show(texts.data(), count, colour, points);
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
    Blit(kMessageSlot, entities[i].x, entities[i].y, slot.width, slot.height, 0, 0);
}
