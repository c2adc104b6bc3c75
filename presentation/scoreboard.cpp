/*
 * Draws the score by peeling decimal digits off its right end, each a blit from the kind's one
 * picture, then puts the label just left of the leftmost digit position.
 */
#include "presentation/scoreboard.h"

#include "core/entity.h"
#include "core/kinds.h"
#include "core/world.h"
#include "presentation/draw.h"
#include "presentation/frame_list.h"
#include "presentation/spawn.h"

namespace {
constexpr int16_t kSlot = Kind::ScoreBoard;
constexpr int16_t kBoardX = 100;
constexpr int16_t kBoardY = 30;
constexpr int32_t kDigitSpacing = 16;  // cells overlap their right neighbour by 4 pixels
constexpr int32_t kMaxDigitPosition = 6;  // seven digits at most
}  // namespace

int16_t SpawnScoreBoard(Game& game) {
    return SpawnKind(game, Kind::ScoreBoard, [](Entity& e) {
        e.x = kBoardX;
        e.y = kBoardY;
    });
}

int16_t UpdateScoreBoard(Game& game, int16_t i) {
    const Entity& e = game.world.entities[i];
    const int32_t h = game.world.sprites[kSlot].height;
    int32_t n = game.world.score;
    // With the board at x 100, a score of 120 draws 0 at 196, 2 at 180 and 1 at 164, then stops.
    for (int32_t p = kMaxDigitPosition; p >= 0; --p) {
        const int32_t d = n % 10;
        Blit(game, kSlot, e.x + kDigitSpacing * p, e.y, kDigitCells.w, h, kDigitCells.CellX(d),
             kDigitCells.y);
        n /= 10;
        // Tested after the blit, so a score of 0 still shows one digit.
        if (n == 0) break;
    }
    Blit(game, kSlot, e.x - kScoreLabel.w, e.y, kScoreLabel.w, h, kScoreLabel.x, kScoreLabel.y);
    return i;
}
