#include "game/frame.h"

#include "entities/entity.h"
#include "entities/keys.h"
#include "entities/random.h"
#include "entities/world.h"
#include "menus/settings.h"
#include "menus/title.h"
#include "presentation/sprites.h"
#include "render/display.h"
#include "stage/stage_script.h"

namespace {

constexpr int32_t kBitDepth = 16;
constexpr int32_t kDisplayModeFlags = 5;
// The sky blue behind the stage, a raw RGB565 value passed straight to the clear.
constexpr int32_t kSkyBlue = 0x075F;

AfterFlipHook afterFlip = nullptr;

void ClearForScreen() {
    ddClear(0, screen == Screen::Game ? kSkyBlue : backColour);
}

void BackToTitle() {
    ResetToTitle();
    SpawnTitleScreen();
}

TickResult TitleTests(bool ctrlDown) {
    if (ctrlDown && !theWorld.ctrlWasDown) {
        ddQuit();
        return TickResult::Quit;
    }
    if (!KeyHeld(theWorld, kVkShift)) return TickResult::Continue;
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
    SeedRandom(theWorld.random, seed);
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

    const bool ctrlDown = KeyHeld(theWorld, kVkControl);
    TickResult result = TickResult::Continue;
    switch (screen) {
        case Screen::Title: result = TitleTests(ctrlDown); break;
        case Screen::Game: GameTests(ctrlDown); break;
        case Screen::Settings: SettingsTests(ctrlDown); break;
        default: break;
    }
    theWorld.ctrlWasDown = ctrlDown;
    return result;
}

TickResult RunTick(uint8_t keys) {
    theWorld.tickKeys = keys;
    ddClearBlitLog();
    ClearEffectLog();
    return FrameTick();
}

void StartGame() {
    shipGone = 0;
    ReleaseAllSprites();
    ResetEntities(theWorld);
    ResetSprites();
}

void ResetToTitle() {
    screen = Screen::Title;
    shipGone = 0;
    angelGone = 0;
    ReleaseAllSprites();
    ResetEntities(theWorld);
    ResetSprites();
    score = 0;
}

void ResetGameMemory() {
    ReleaseAllSprites();
    theWorld = World{};
    afterFlip = nullptr;
}
