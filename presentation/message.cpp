/*
 * Shows text by turning it into a picture. Both ShowMessage forms end in Show, which queues the
 * canvas work and then a capture into the message slot, and UpdateMessage queues a blit of that
 * slot at the board entity's position.
 */
#include "presentation/message.h"

#include <array>
#include <cstddef>

#include "core/entity.h"
#include "core/world.h"
#include "presentation/draw.h"
#include "presentation/frame_list.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"

namespace {

constexpr size_t kMostLines = 3;

void Show(Game& game, const char* const* lines, size_t count, Rgb colour, int16_t points) {
    // CaptureCanvas queues a capture only when the slot has no references, so without this release
    // the old text would stay up and the count would climb with each message.
    ReleaseSprite(game, kMessageSlot);
    ClearCanvas(game);
    SetCanvasColour(game, colour);
    SetCanvasFontSize(game, points);
    for (size_t n = 0; n < count; ++n) PrintLine(game, lines[n]);
    CaptureCanvas(game, kMessageSlot);
}

}  // namespace

void ShowMessage(Game& game, std::initializer_list<const char*> lines, Rgb colour, int16_t points) {
    Show(game, lines.begin(), lines.size(), colour, points);
}

void ShowMessage(Game& game, std::initializer_list<TextId> lines, Rgb colour, int16_t points) {
    std::array<const char*, kMostLines> texts{};
    size_t count = 0;
    for (TextId id : lines) {
        // Ids past the third are dropped, which keeps the writes inside texts.
        if (count < kMostLines) texts[count++] = Text(id);
    }
    Show(game, texts.data(), count, colour, points);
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
