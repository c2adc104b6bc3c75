#include "host/frame.h"

#include <cstring>

#include "entities/entity.h"
#include "entities/random.h"
#include "host/display.h"
#include "host/globals.h"
#include "menus/settings.h"
#include "menus/title.h"
#include "platform/keys.h"
#include "presentation/canvas.h"
#include "presentation/sprites.h"
#include "stage/stage_script.h"

namespace {

constexpr int32_t kBitDepth = 16;
constexpr int32_t kDisplayModeFlags = 5;
// The sky blue behind the stage, a raw RGB565 value passed straight to the clear.
constexpr int32_t kSkyBlue = 0x075F;

AfterFlipHook afterFlip = nullptr;

// Ctrl in the tick before; before the first tick it counts as held, so that a press held since
// start-up, or since a game or the settings returned to the title, never also ends the program.
bool ctrlWasDown = true;

bool KeyDown(int32_t vk) { return GetAsyncKeyState(vk) < 0; }

void ClearForScreen() {
    ddClear(0, screen == Screen::Game ? kSkyBlue : backColour);
}

void BackToTitle() {
    ResetToTitle();
    SpawnTitleScreen();
}

TickResult TitleTests(bool ctrlDown) {
    if (ctrlDown && !ctrlWasDown) {
        ddQuit();
        return TickResult::Quit;
    }
    if (!KeyDown(kVkShift)) return TickResult::Continue;
    if (entities[focusIndex].y == 0) {
        StartGame();
        SpawnStageScript();
        screen = Screen::Game;
    } else {
        ResetToTitle();
        screen = Screen::Settings;
        SpawnSettingsScreen();
    }
    return TickResult::Continue;
}

void GameTests(bool ctrlDown) {
    if (ctrlDown || angelGone == 1 || shipGone == 1) BackToTitle();
}

void SettingsTests(bool ctrlDown) {
    if (ctrlDown) BackToTitle();
}

}  // namespace

bool Startup(uint64_t seed, int32_t window) {
    SeedRandom(seed);
    ddSetBitDepth(kBitDepth);
    if (ddInit(window, kScreenWidth, kScreenHeight, kDisplayModeFlags) == 0) return false;
    // The window's queued messages are handled by the run loop before the first tick.
    backColour = ddColor(0);
    soundOff = 0;
    musicOff = 1;
    difficulty = Difficulty::Normal;
    ResetToTitle();
    SpawnTitleScreen();
    return true;
}

void SetAfterFlipHook(AfterFlipHook hook) { afterFlip = hook; }

TickResult FrameTick() {
    ClearForScreen();
    UpdateEntities();
    ddFlip();
    if (afterFlip) afterFlip();

    const bool ctrlDown = KeyDown(kVkControl);
    TickResult result = TickResult::Continue;
    switch (screen) {
        case Screen::Title: result = TitleTests(ctrlDown); break;
        case Screen::Game: GameTests(ctrlDown); break;
        case Screen::Settings: SettingsTests(ctrlDown); break;
        default: break;
    }
    ctrlWasDown = ctrlDown;
    return result;
}

void StartGame() {
    shipGone = 0;
    ReleaseAllSprites();
    ResetEntities();
    ResetSprites();
}

void ResetToTitle() {
    screen = Screen::Title;
    shipGone = 0;
    angelGone = 0;
    ReleaseAllSprites();
    ResetEntities();
    ResetSprites();
    score = 0;
}

void ResetGameMemory() {
    ReleaseAllSprites();
    std::memset(sprites, 0, sizeof sprites);
    std::memset(entities, 0, sizeof entities);
    listHead = 0;
    freeHead = kNone;
    for (int16_t& tail : layerTail) tail = 0;
    screen = 0;
    backColour = 0;
    soundOff = 0;
    musicOff = 0;
    difficulty = 0;
    scrollX = 0;
    scrollY = 0;
    bossLife = 0;
    shipGone = 0;
    angelGone = 0;
    score = 0;
    loveCount = 0;
    focusIndex = 0;
    messageIndex = 0;
    randomState = RandomState{};
    ResetCanvasState();
    ClearEffectLog();
    SetTickKeys(0);
    ctrlWasDown = true;
    afterFlip = nullptr;
}
