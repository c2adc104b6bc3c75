#include "bench/scenes.h"

#include <memory>
#include <optional>

#include "entities/entity.h"
#include "entities/kinds.h"
#include "host/autopilot.h"
#include "render/display.h"
#include "game/frame.h"
#include "entities/world.h"
#include "game/snapshot.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/text_canvas.h"
#include "platform/window.h"
#include "presentation/canvas.h"
#include "presentation/sprites.h"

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

// The entered scene: the game as it stood before its tick. Like a look-ahead it keeps the
// surfaces that replays of the tick make or free until the state is put back, and rasterises no
// text; unlike one it lets the tick draw, which is what is measured.
class SavedScene {
public:
    SavedScene() : game_(theWorld) {
        BeginSpriteLookAhead();
        SetCanvasDryRun(true);
    }
    ~SavedScene() {
        Rewind();
        SetCanvasDryRun(false);
        EndSpriteLookAhead();
    }
    SavedScene(const SavedScene&) = delete;
    SavedScene& operator=(const SavedScene&) = delete;

    void Rewind() {
        theWorld = game_;
        SettleLookAheadSurfaces();
    }

private:
    World game_;
};

Replay replay;
std::unique_ptr<SavedScene> saved;
uint8_t sceneKeys = 0;  // the keys of the entered scene's tick

int32_t LiveEntities() {
    int32_t count = 0;
    for (int16_t i = entities[listHead].next; i != kNone; i = entities[i].next) ++count;
    return count;
}

bool KindLives(int16_t kind) {
    for (int16_t i = entities[listHead].next; i != kNone; i = entities[i].next) {
        if (entities[i].kind == kind) return true;
    }
    return false;
}

void StartReplay(bool titleOnly) {
    saved.reset();
    ResetGameMemory();
    ResetAutopilot();
    SetAutopilotDifficulty(Difficulty::Normal);
    Startup(kSeed, 0);
    replay = Replay{};
    replay.started = true;
    replay.onTitleOnly = titleOnly;
}

uint8_t NextKeys() {
    if (!replay.nextKeys) replay.nextKeys = replay.onTitleOnly ? 0 : AutopilotKeys();
    return *replay.nextKeys;
}

void PlayOneTick() {
    const uint8_t keys = NextKeys();
    replay.nextKeys.reset();
    RunTick(keys);
    ++replay.played;
}

struct SlotRefs {
    int16_t refs[kSpriteSlotCount];
};

SlotRefs CurrentRefs() {
    SlotRefs now{};
    for (int16_t slot = 0; slot < kSpriteSlotCount; ++slot) now.refs[slot] = sprites[slot].refs;
    return now;
}

// Whether the logged tick drew from a slot that held no picture before it: the tick then made
// a surface (and read its picture) even when it let go of it again by the end.
bool DrewFromNewSurface(const SlotRefs& before) {
    for (int32_t n = 0; n < ddBlitLogCount(); ++n) {
        const int32_t slot = ddBlitLog()[n].label;
        if (slot >= 0 && slot < kSpriteSlotCount && before.refs[slot] == 0) return true;
    }
    return false;
}

}  // namespace

bool OpenHeadlessGame(std::string* error) {
    HeadlessOpen();
    SetDataFolder(NUI_ASSET_DIR);
    if (!CanvasOpenFont(error)) return false;
    ddEnableBlitLog(false);
    return true;
}

SceneTicks ChooseSceneTicks() {
    SceneTicks ticks{{"title", kTitleTick, 0, true},
                     {"sky", 0, -1, false},
                     {"sea", 0, -1, false},
                     {"battle", 0, -1, false}};
    StartReplay(true);
    while (replay.played < kTitleTick) PlayOneTick();
    ticks.title.entities = LiveEntities();

    StartReplay(false);
    ddEnableBlitLog(true);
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
        if (screen == Screen::Game && KindLives(Kind::Battleship) && bossLife >= 0) {
            window = &ticks.battle;
        }
        if (window && live > window->entities) {
            window->tick = tick;
            window->entities = live;
        }
    }
    ddEnableBlitLog(false);
    ddClearBlitLog();
    replay.started = false;
    return ticks;
}

void EnterScene(const SceneChoice& scene) {
    saved.reset();  // puts the previous scene's state back, so the replay can go on from it
    if (!replay.started || replay.onTitleOnly != scene.titleOnly ||
        replay.played >= scene.tick) {
        StartReplay(scene.titleOnly);
    }
    while (replay.played < scene.tick - 1) PlayOneTick();
    sceneKeys = NextKeys();
    saved = std::make_unique<SavedScene>();
}

void PlaySceneTick() { RunTick(sceneKeys); }

void RewindScene() { saved->Rewind(); }

SceneDrawing MeasureSceneDrawing() {
    const SlotRefs before = CurrentRefs();
    ddEnableBlitLog(true);
    ddClearBlitLog();
    PlaySceneTick();
    SceneDrawing drawing{ddBlitLogPixels(), ddBlitLogCount(), LiveEntities(),
                         DrewFromNewSurface(before)};
    ddEnableBlitLog(false);
    ddClearBlitLog();
    RewindScene();
    return drawing;
}
