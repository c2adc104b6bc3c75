#include "menus/title.h"

#include "core/entity.h"
#include "core/kinds.h"
#include "core/numeric.h"
#include "core/world.h"
#include "menus/cursor.h"
#include "core/keys.h"
#include "presentation/frame_list.h"
#include "presentation/canvas.h"
#include "presentation/draw.h"
#include "presentation/message.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"
#include "effects/effects.h"

namespace {

constexpr int16_t kMenuPoints = 20;

// The menu on the message board.
constexpr int16_t kMenuX = 220;
constexpr int16_t kMenuY = 300;

// The title picture: centred across the screen, its top at y 30, drawn opaque.
constexpr int32_t kLogoTop = 30;

// Sparkles over the title: one in 20 frames, somewhere in x 100 to 539, y 20 to 319.
constexpr int32_t kSparkleChance = 20;
constexpr int32_t kSparkleSpanX = 440;
constexpr int32_t kSparkleLeft = 100;
constexpr int32_t kSparkleSpanY = 300;
constexpr int32_t kSparkleTop = 20;

// The prompt's two lines lie 40 pixels apart in its capture; one is shown at a time.
constexpr int16_t kPromptStartTick = 10;
constexpr int16_t kPromptSecondLineY = 40;
constexpr int32_t kPromptBand = 40;
constexpr int32_t kPromptScreenY = 400;
constexpr int32_t kPromptFirstX = 170;
constexpr int32_t kPromptSecondX = 130;
// A flash lasts while round(tick / 10) is odd; the line changes with round(tick / 80).
constexpr double kFlashTicks = 10.0;
constexpr double kLineTicks = 80.0;
// The whole blink pattern, both lines, repeats every 160 ticks. The counter is wound back by
// 200 whole cycles when it reaches 32000, long before the 16-bit field would overflow, so the
// pattern goes on unchanged however long the title stays up.
constexpr int16_t kPromptCycle = 160;
constexpr int16_t kPromptWrap = kPromptCycle * 200;

// The cursor: two rows, the 3-frame angel strip at x 120, 270 and 25 pixels lower per row.
constexpr CursorRows kCursor{2, 120, 270, 25};

}  // namespace

int16_t SpawnTitleScreen(Game& game) {
    return SpawnKind(game, Kind::TitleLogo, [&](Entity&) {
        SpawnTitlePrompt(game);
        SpawnMessage(game, kMenuX, kMenuY);
        ShowMessage(game, {TextId::kMenuStart, TextId::kMenuSettings}, kMenuPink, kMenuPoints);
        SpawnTitleCursor(game);
    });
}

int16_t UpdateTitleLogo(Game& game, int16_t i) {
    World& world = game.world;
    const PictureSlot& logo = world.sprites[Kind::TitleLogo];
    const int32_t left = RoundHalfEven((kScreenWidth - logo.width) / 2.0);
    Blit(game, Kind::TitleLogo, left, kLogoTop, logo.width, logo.height, 0, 0, kOpaque);

    const bool sparkle = OneIn(world.random, kSparkleChance);
    if (!sparkle) return i;
    const int32_t x = RandomBelow(world.random, kSparkleSpanX) + kSparkleLeft;
    const int32_t y = RandomBelow(world.random, kSparkleSpanY) + kSparkleTop;
    SpawnSparkle(game, static_cast<int16_t>(x), static_cast<int16_t>(y));
    return i;
}

int16_t SpawnTitlePrompt(Game& game) {
    return SpawnKind(game, Kind::TitlePrompt, [&](Entity& e) {
        ClearCanvas(game);
        SetCanvasColour(game, kMenuPink);
        SetCanvasFontSize(game, kMenuPoints);
        SetCanvasCursor(game, 0, 0);
        PrintLine(game, TextId::kPromptStart);
        SetCanvasCursor(game, 0, kPromptSecondLineY);
        PrintLine(game, TextId::kPromptQuit);
        e.tick = kPromptStartTick;
        CaptureCanvas(game, Kind::TitlePrompt);
    });
}

int16_t UpdateTitlePrompt(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    e.tick = static_cast<int16_t>(e.tick + 1);
    if (e.tick >= kPromptWrap) e.tick = static_cast<int16_t>(e.tick - kPromptWrap);

    const int32_t c = RoundHalfEven(e.tick / kFlashTicks);
    const PictureSlot& prompt = world.sprites[Kind::TitlePrompt];
    if (prompt.refs == 0 || Mod(c, 2) != 1) return i;
    const int32_t d = RoundHalfEven(e.tick / kLineTicks);
    if (Mod(d, 2) == 0) {
        Blit(game, Kind::TitlePrompt, kPromptFirstX, kPromptScreenY, prompt.width, kPromptBand, 0,
             0);
    } else {
        Blit(game, Kind::TitlePrompt, kPromptSecondX, kPromptScreenY, prompt.width, kPromptBand, 0,
             kPromptSecondLineY);
    }
    return i;
}

int16_t SpawnTitleCursor(Game& game) { return SpawnAngelCursor(game, Kind::TitleCursor); }

int16_t UpdateTitleCursor(Game& game, int16_t i) {
    World& world = game.world;
    // One row per press: the latch holds until neither Up nor Down is down.
    if (!StepRowOnPress(world, i)) world.entities[i].latch = 0;
    FlapAndDrawAngelCursor(game, i, kCursor);
    return i;
}
