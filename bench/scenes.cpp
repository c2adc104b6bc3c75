#include "bench/scenes.h"

#include <optional>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/world.h"
#include "game/frame.h"
#include "host/autopilot.h"
#include "host/headless.h"
#include "presentation/frame_list.h"
#include "render/display.h"

namespace {

constexpr uint64_t kSeed = 5;
// The title as it stands a second after start-up, the prompt blinking, no key held.
constexpr int64_t kTitleTick = 30;
constexpr int64_t kSkyFirst = 150;
constexpr int64_t kSkyLast = 350;
constexpr int64_t kSeaFirst = 850;
constexpr int64_t kSeaLast = 950;
constexpr int64_t kSurveyLast = 1400;

// The game as this process plays it: the tick last played, and the keys already chosen for the
// next one (the autopilot remembers its last choice, so each tick's keys are asked for once).
struct Replay {
    bool started = false;
    bool onTitleOnly = false;  // no key is ever held: the title stays
    int64_t played = 0;
    std::optional<uint8_t> nextKeys;
};

// The world the benchmark plays and the list of its tick.
World world{};
FrameList frame{};

// The entered scene: the world as it stood before its tick, put back after every play of it.
// Its plays draw their list and nothing else (no sound, no surface made or freed), so the
// surfaces of the sprite table stay those of the saved world.
World savedScene{};
bool sceneEntered = false;

Replay replay;
uint8_t sceneKeys = 0;  // the keys of the entered scene's tick

int32_t LiveEntities() {
    int32_t count = 0;
    for (int16_t i = world.entities[world.listHead].next; i != kNone; i = world.entities[i].next) {
        ++count;
    }
    return count;
}

bool KindLives(int16_t kind) {
    for (int16_t i = world.entities[world.listHead].next; i != kNone; i = world.entities[i].next) {
        if (world.entities[i].kind == kind) return true;
    }
    return false;
}

void StartReplay(bool titleOnly) {
    sceneEntered = false;
    ResetAutopilot();
    SetAutopilotDifficulty(Difficulty::Normal);
    StartGameAfresh(world, frame, kSeed);
    replay = Replay{};
    replay.started = true;
    replay.onTitleOnly = titleOnly;
}

uint8_t NextKeys() {
    if (!replay.nextKeys) replay.nextKeys = replay.onTitleOnly ? 0 : AutopilotKeys(world);
    return *replay.nextKeys;
}

void PlayOneTick() {
    const uint8_t keys = NextKeys();
    replay.nextKeys.reset();
    RunTick(world, keys, frame);
    ++replay.played;
}

struct SlotRefs {
    int16_t refs[kSpriteSlotCount];
};

SlotRefs CurrentRefs() {
    SlotRefs now{};
    for (int16_t slot = 0; slot < kSpriteSlotCount; ++slot) {
        now.refs[slot] = world.sprites[slot].refs;
    }
    return now;
}

// Whether the tick's list drew from a slot that held no picture before it: the tick then made
// a surface (and read its picture) even when it let go of it again by the end.
bool DrewFromNewSurface(const SlotRefs& before) {
    for (int n = 0; n < frame.count; ++n) {
        const Command& c = frame.commands[n];
        if (c.op == Op::Blit && c.slot >= 0 && before.refs[c.slot] == 0) return true;
    }
    return false;
}

int32_t BlitsOfTheTick() {
    int32_t blits = 0;
    for (int n = 0; n < frame.count; ++n) blits += frame.commands[n].op == Op::Blit ? 1 : 0;
    return blits;
}

}  // namespace

SceneTicks ChooseSceneTicks() {
    SceneTicks ticks{{"title", kTitleTick, 0, true},
                     {"sky", 0, -1, false},
                     {"sea", 0, -1, false},
                     {"battle", 0, -1, false}};
    StartReplay(true);
    while (replay.played < kTitleTick) PlayOneTick();
    ticks.title.entities = LiveEntities();

    StartReplay(false);
    while (replay.played < kSurveyLast) {
        const SlotRefs before = CurrentRefs();
        PlayOneTick();
        const int64_t tick = replay.played;
        const int32_t live = LiveEntities();
        // A tick that makes a surface pays for a picture besides its drawing; such ticks are
        // rare and left out, so that each scene shows what drawing costs.
        if (DrewFromNewSurface(before)) continue;
        SceneChoice* window = nullptr;
        if (tick >= kSkyFirst && tick <= kSkyLast) window = &ticks.sky;
        if (tick >= kSeaFirst && tick <= kSeaLast) window = &ticks.sea;
        // The battle: the battleship there and its captain still standing.
        if (world.screen == Screen::Game && KindLives(Kind::Battleship) && world.bossLife >= 0) {
            window = &ticks.battle;
        }
        if (window && live > window->entities) {
            window->tick = tick;
            window->entities = live;
        }
    }
    replay.started = false;
    return ticks;
}

void EnterScene(const SceneChoice& scene) {
    if (sceneEntered) world = savedScene;  // from which the replay can go on
    if (!replay.started || replay.onTitleOnly != scene.titleOnly ||
        replay.played >= scene.tick) {
        StartReplay(scene.titleOnly);
    }
    while (replay.played < scene.tick - 1) PlayOneTick();
    sceneKeys = NextKeys();
    savedScene = world;
    sceneEntered = true;
}

void PlaySceneTick() {
    Game game{world, frame};
    WalkTick(game, sceneKeys);
    DrawFrameListOnly(frame);
    Flip(nullptr);  // headless, as the game's flip is
}

void WalkSceneTick() {
    Game game{world, frame};
    WalkTick(game, sceneKeys);
}

void RewindScene() { world = savedScene; }

SceneDrawing MeasureSceneDrawing() {
    const SlotRefs before = CurrentRefs();
    CountBlitPixels(true);
    PlaySceneTick();
    SceneDrawing drawing{BlitPixelsCounted(), BlitsOfTheTick(), LiveEntities(),
                         DrewFromNewSurface(before)};
    CountBlitPixels(false);
    RewindScene();
    return drawing;
}
