#include "menus/settings.h"

#include "core/entity.h"
#include "core/kinds.h"
#include "core/numeric.h"
#include "core/world.h"
#include "menus/cursor.h"
#include "core/keys.h"
#include "presentation/frame_list.h"
#include "presentation/canvas.h"
#include "presentation/draw.h"
#include "presentation/spawn.h"
#include "presentation/sprites.h"
#include "presentation/texts.h"

namespace {

constexpr int16_t kSheetPoints = 20;

// Every text of the screen, printed once onto the canvas at its own place.
struct SheetText {
    int16_t x, y;
    TextId text;
};
constexpr SheetText kSheetTexts[] = {
    {0, 0, TextId::kSheetSound},
    {0, 30, TextId::kSheetMusic},
    {0, 60, TextId::kSheetBack},
    {90, 0, TextId::kSheetOn},
    {90, 30, TextId::kSheetOff},
    {0, 90, TextId::kSheetControls},
    {0, 120, TextId::kSheetMove},
    {0, 150, TextId::kSheetFire},
    {0, 180, TextId::kSheetDifficulty},
    {120, 180, TextId::kSheetEasy},
    {205, 180, TextId::kSheetNormal},
    {290, 180, TextId::kSheetHard},
};

// A band 30 pixels high copied from the sheet's capture to the screen.
constexpr int32_t kBand = 30;
struct SheetCopy {
    int32_t dx, dy, w, sx, sy;
};
constexpr SheetCopy kLabels[] = {
    {200, 80, 90, 0, 0},     // 効果音
    {200, 130, 90, 0, 30},   // 音楽
    {200, 180, 120, 0, 180}, // 難易度
};
constexpr SheetCopy kReturnLine{140, 250, 400, 0, 60};
constexpr SheetCopy kControls[] = {
    {140, 340, 400, 0, 90},   // ゲーム中の操作
    {140, 380, 400, 0, 120},  // 十字キーでルミポの移動
    {140, 420, 440, 0, 150},  // シフトキーでハートを発射します。
};
// The values: "あり" over "なし" in one column, chosen by the flag; the three difficulties side
// by side in one row, 85 pixels apart.
constexpr int32_t kValueX = 400;
constexpr int32_t kSoundValueY = 80;
constexpr int32_t kMusicValueY = 130;
constexpr int32_t kDifficultyValueY = 180;
constexpr int32_t kFlagCellX = 90;
constexpr int32_t kFlagCellWidth = 90;
constexpr int32_t kDifficultyCellX = 120;
constexpr int32_t kDifficultyCellY = 180;
constexpr int32_t kDifficultyCellWidth = 85;

// The return line is shown while round(tick / 10) is even. That pattern repeats every 20
// ticks; the counter is wound back by 1600 whole cycles when it reaches 32000, long before the
// 16-bit field would overflow, so the blinking goes on unchanged however long the screen stays.
constexpr double kBlinkTicks = 10.0;
constexpr int16_t kBlinkCycle = 20;
constexpr int16_t kSheetWrap = kBlinkCycle * 1600;

// The cursor: three rows, the 3-frame angel strip at x 100, 60 and 50 pixels lower per row.
enum Row : int16_t { kSoundRow = 0, kMusicRow = 1, kDifficultyRow = 2 };
constexpr CursorRows kCursor{3, 100, 60, 50};
// Right steps the difficulty forward by 1, Left by 2 (one back, modulo 3).
constexpr int16_t kRightStep = 1;
constexpr int16_t kLeftStep = 2;

void Copy(Game& game, const SheetCopy& c) {
    Blit(game, Kind::SettingsSheet, c.dx, c.dy, c.w, kBand, c.sx, c.sy);
}

// Changes the setting of the row with the step of the key that was pressed.
void ChangeSetting(World& world, int16_t row, int16_t step) {
    switch (row) {
        case kSoundRow: world.soundOff = static_cast<int16_t>(1 - world.soundOff); break;
        case kMusicRow: world.musicOff = 1; break;  // there is no music: it stays off
        case kDifficultyRow:
            world.difficulty = static_cast<int16_t>(Mod(world.difficulty + step, kDifficultyCount));
            break;
        default: break;
    }
}

}  // namespace

int16_t SpawnSettingsScreen(Game& game) {
    return SpawnKind(game, Kind::SettingsSheet, [&](Entity& e) {
        ClearCanvas(game);
        SetCanvasColour(game, kMenuPink);
        SetCanvasFontSize(game, kSheetPoints);
        for (const SheetText& t : kSheetTexts) {
            SetCanvasCursor(game, t.x, t.y);
            PrintLine(game, t.text);
        }
        CaptureCanvas(game, Kind::SettingsSheet);
        e.tick = 0;
        SpawnSettingsCursor(game);
    });
}

int16_t UpdateSettingsSheet(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    for (const SheetCopy& c : kLabels) Copy(game, c);

    e.tick = static_cast<int16_t>(e.tick + 1);
    if (e.tick >= kSheetWrap) e.tick = static_cast<int16_t>(e.tick - kSheetWrap);
    if (Mod(RoundHalfEven(e.tick / kBlinkTicks), 2) == 0) Copy(game, kReturnLine);

    for (const SheetCopy& c : kControls) Copy(game, c);
    Copy(game, {kValueX, kSoundValueY, kFlagCellWidth, kFlagCellX, kBand * world.soundOff});
    Copy(game, {kValueX, kMusicValueY, kFlagCellWidth, kFlagCellX, kBand * world.musicOff});
    Copy(game, {kValueX, kDifficultyValueY, kDifficultyCellWidth,
                kDifficultyCellX + kDifficultyCellWidth * world.difficulty, kDifficultyCellY});
    return i;
}

int16_t SpawnSettingsCursor(Game& game) { return SpawnAngelCursor(game, Kind::SettingsCursor); }

int16_t UpdateSettingsCursor(Game& game, int16_t i) {
    World& world = game.world;
    Entity& e = world.entities[i];
    // Only the first arrow found held acts, once per press: the latch holds until all four are
    // released.
    if (!StepRowOnPress(world, i)) {
        if (KeyHeld(world, kVkLeft)) {
            if (TakeLatch(world, i)) ChangeSetting(world, e.y, kLeftStep);
        } else if (KeyHeld(world, kVkRight)) {
            if (TakeLatch(world, i)) ChangeSetting(world, e.y, kRightStep);
        } else {
            e.latch = 0;
        }
    }
    FlapAndDrawAngelCursor(game, i, kCursor);
    return i;
}
