#include "game/frame.h"

#include "core/entity.h"
#include "core/keys.h"
#include "core/random.h"
#include "core/world.h"
#include "menus/settings.h"
#include "menus/title.h"
#include "presentation/frame_list.h"
#include "presentation/sprites.h"
#include "render/display.h"
#include "stage/stage_script.h"

namespace {

// The sky blue behind the stage, a raw RGB565 value passed straight to the clear.
constexpr int32_t kSkyBlue = 0x075F;

void ClearForScreen(Game& game) {
    const World& world = game.world;
    const int32_t colour = world.screen == Screen::Game ? kSkyBlue : world.backColour;
    Append(game.list, {.op = Op::Clear, .value = colour});
}

void BackToTitle(Game& game) {
    ResetToTitle(game);
    SpawnTitleScreen(game);
}

TickResult TitleTests(Game& game, bool ctrlDown) {
    World& world = game.world;
    if (ctrlDown && !world.ctrlWasDown) {
        FreeAllSurfaces();
        return TickResult::Quit;
    }
    if (!KeyHeld(world, kVkShift)) return TickResult::Continue;
    if (world.entities[world.focusIndex].y == 0) {
        StartGame(game);
        SpawnStageScript(game);
        world.screen = Screen::Game;
    } else {
        ResetToTitle(game);
        world.screen = Screen::Settings;
        SpawnSettingsScreen(game);
    }
    return TickResult::Continue;
}

void GameTests(Game& game, bool ctrlDown) {
    const World& world = game.world;
    if (ctrlDown || world.angelGone == 1 || world.shipGone == 1) BackToTitle(game);
}

void SettingsTests(Game& game, bool ctrlDown) {
    if (ctrlDown) BackToTitle(game);
}

// After the frame is shown: Ctrl, Shift on the title and the end of a game change the screen.
TickResult ChangeScreen(Game& game) {
    World& world = game.world;
    const bool ctrlDown = KeyHeld(world, kVkControl);
    TickResult result = TickResult::Continue;
    switch (world.screen) {
        case Screen::Title: result = TitleTests(game, ctrlDown); break;
        case Screen::Game: GameTests(game, ctrlDown); break;
        case Screen::Settings: SettingsTests(game, ctrlDown); break;
        default: break;
    }
    // Recorded on every screen: a Ctrl that ends a game is stored as held, so the title's next
    // tick does not take it for a new press and quit.
    world.ctrlWasDown = ctrlDown;
    return result;
}

}  // namespace

void Startup(World& world, FrameList& frame, uint64_t seed) {
    SeedRandom(world.random, seed);
    // The window's queued messages are handled by the run loop before the first tick.
    world.backColour = kBlackPixel;
    world.soundOff = 0;
    world.musicOff = 1;
    world.difficulty = Difficulty::Normal;
    ClearFrameList(frame);
    Game game{world, frame};
    ResetToTitle(game);
    SpawnTitleScreen(game);
    PlayFrameList(frame);
}

void WalkTick(Game& game, uint8_t keys) {
    game.world.tickKeys = keys;
    ClearFrameList(game.list);
    ClearForScreen(game);
    UpdateEntities(game);
}

TickResult RunTick(World& world, uint8_t keys, FrameList& frame, const FrameHandoff& handoff) {
    Game game{world, frame};
    WalkTick(game, keys);
    PlayFrameList(frame);
    Flip(handoff.present);
    if (handoff.afterFlip) handoff.afterFlip(world, frame);
    const TickResult result = ChangeScreen(game);
    PlayFrameList(frame);  // the new screen's pictures and texts
    return result;
}

// Leaves score and angelGone alone; ResetToTitle has already zeroed them on the way to the title,
// the only screen a game starts from.
void StartGame(Game& game) {
    game.world.shipGone = 0;
    ReleaseAllSprites(game);
    ResetEntities(game.world);
}

void ResetToTitle(Game& game) {
    World& world = game.world;
    world.screen = Screen::Title;
    world.shipGone = 0;
    world.angelGone = 0;
    ReleaseAllSprites(game);
    ResetEntities(world);
    world.score = 0;
}

void ResetGameMemory(World& world, FrameList& frame) {
    ResetFramePlayer();
    world = World{};
    ClearFrameList(frame);
}
