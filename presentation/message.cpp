#include "presentation/message.h"

#include <cstddef>

#include "core/entity.h"
#include "core/world.h"
#include "presentation/draw.h"
#include "presentation/frame_list.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"

namespace {

constexpr size_t kMostLines = 3;

// The board's text, its lines printed by print(line).
template <typename Line, typename Print>
void Show(Game& game, std::initializer_list<Line> lines, Rgb colour, int16_t points, Print print) {
    ReleaseSprite(game, kMessageSlot);
    ClearCanvas(game);
    SetCanvasColour(game, colour);
    SetCanvasFontSize(game, points);
    size_t count = 0;
    for (Line line : lines) {
        if (count++ < kMostLines) print(line);
    }
    CaptureCanvas(game, kMessageSlot);
}

}  // namespace

void ShowMessage(Game& game, std::initializer_list<const char*> lines, Rgb colour, int16_t points) {
    Show(game, lines, colour, points, [&](const char* line) { PrintLine(game, line); });
}

void ShowMessage(Game& game, std::initializer_list<TextId> lines, Rgb colour, int16_t points) {
    Show(game, lines, colour, points, [&](TextId line) { PrintLine(game, line); });
}

int16_t SpawnMessage(Game& game, int16_t x, int16_t y) {
    return SpawnKind(game, Kind::Message, [&](Entity& e) {
        e.x = x;
        e.y = y;
    });
}

int16_t UpdateMessage(Game& game, int16_t i) {
    const PictureSlot& slot = game.world.sprites[kMessageSlot];
    // The count decides, not the size: a released slot keeps the width and height of its last
    // capture.
    if (slot.refs == 0) return i;
    const Entity& board = game.world.entities[i];
    Blit(game, kMessageSlot, board.x, board.y, slot.width, slot.height, 0, 0);
    return i;
}
