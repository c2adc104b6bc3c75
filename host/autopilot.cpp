#include "host/autopilot.h"

#include <cstdlib>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/world.h"
#include "game/snapshot.h"
#include "platform/controls.h"

namespace {

// Frames each trial looks ahead, holding one way to move.
constexpr int kHorizon = 12;
// Value of a trial in which the angel is struck: far below any live one, and worse the sooner.
constexpr int32_t kStruckValue = -1000000;
constexpr int32_t kValuePerFrameAlive = 1000;
// Worth of one point of damage to the captain, and of one point of score, within a trial.
constexpr int32_t kBossDamageWorth = 400;
constexpr int32_t kScoreWorth = 150;
// Enemy shots nearer than this to the angel's centre at the end of a trial count as danger.
constexpr int32_t kDangerDistance = 70;
constexpr int32_t kDangerWorth = 40;
// Where the angel waits: its hearts leave from y + 10 with their centre 32 lower, so standing
// this far below a target's centre line puts the hearts on it.
constexpr int16_t kHeartLineBelowTop = 42;
constexpr int16_t kHomeX = 150;
constexpr int16_t kHomeY = 176;

constexpr uint8_t kMoves[] = {
    0,
    kKeyUp,
    kKeyDown,
    kKeyLeft,
    kKeyRight,
    kKeyUp | kKeyLeft,
    kKeyUp | kKeyRight,
    kKeyDown | kKeyLeft,
    kKeyDown | kKeyRight,
};

uint8_t previousKeys = 0;
int16_t wantedDifficulty = -1;

constexpr int16_t kSettingsDifficultyRow = 2;

bool DifficultyWanted(const World& world) {
    return wantedDifficulty >= 0 && world.difficulty != wantedDifficulty;
}

// Menu keys act on a press, so every press is followed by a tick with no key.
uint8_t Tap(uint8_t key) { return previousKeys != 0 ? 0 : key; }

bool AngelAlive(const World& world) {
    const Entity& angel = world.entities[world.focusIndex];
    return angel.kind == Kind::Angel && angel.phase == 0;
}

bool Struck(const World& world) {
    return world.entities[world.focusIndex].latch == 1 || !AngelAlive(world);
}

// The centre line the hearts should fly along: the captain's when it is there, else the
// nearest enemy ahead of the angel, else the middle of the sky.
int16_t TargetLine(const World& world, const Entity& angel) {
    int16_t best = kHomeY + kHeartLineBelowTop;
    int32_t bestDistance = 1 << 30;
    for (int16_t i = world.entities[world.listHead].next; i != kNone; i = world.entities[i].next) {
        const Entity& e = world.entities[i];
        const Aim aim = AimOf(e.kind);
        if (aim == Aim::Boss) return static_cast<int16_t>(e.y + e.hitY);
        if (aim != Aim::Foe) continue;
        const int32_t ahead = e.x + e.hitX - angel.x;
        if (ahead < 0) continue;
        if (ahead < bestDistance) {
            bestDistance = ahead;
            best = static_cast<int16_t>(e.y + e.hitY);
        }
    }
    return best;
}

int32_t DangerNearby(const World& world, const Entity& angel) {
    const int32_t cx = angel.x + angel.hitX;
    const int32_t cy = angel.y + angel.hitY;
    int32_t danger = 0;
    for (int16_t i = world.entities[world.listHead].next; i != kNone; i = world.entities[i].next) {
        const Entity& e = world.entities[i];
        if (e.group != kShotGroup) continue;
        const int32_t dx = e.x + e.hitX - cx;
        const int32_t dy = e.y + e.hitY - cy;
        const int32_t reach = kDangerDistance + e.radius;
        if (dx * dx + dy * dy < reach * reach) ++danger;
    }
    return danger;
}

// How good the game looks at the end of a trial.
int32_t PositionValue(const World& world, int16_t targetLine) {
    const Entity& angel = world.entities[world.focusIndex];
    const int32_t lineError = std::abs(angel.y + kHeartLineBelowTop - targetLine);
    const int32_t homeError = std::abs(angel.x - kHomeX);
    return -4 * lineError - homeError - kDangerWorth * DangerNearby(world, angel);
}

// Plays the trial on the look-ahead's copy of the world, from the real one.
int32_t Trial(const World& real, LookAhead& lookAhead, uint8_t keys, int16_t targetLine) {
    const World& ahead = lookAhead.Ahead();
    int32_t value = 0;
    for (int frame = 0; frame < kHorizon; ++frame) {
        lookAhead.Walk(keys);
        if (Struck(ahead)) return kStruckValue + frame * kValuePerFrameAlive;
        value += kValuePerFrameAlive;
    }
    value += kBossDamageWorth * (real.bossLife - ahead.bossLife) +
             kScoreWorth * (ahead.score - real.score);
    return value + PositionValue(ahead, targetLine);
}

uint8_t ChooseGameKeys(const World& world) {
    if (!AngelAlive(world)) return 0;
    const int16_t targetLine = TargetLine(world, world.entities[world.focusIndex]);
    LookAhead lookAhead(world);
    uint8_t bestKeys = kKeyShift;
    int32_t bestValue = kStruckValue - 1;
    for (uint8_t move : kMoves) {
        const uint8_t keys = static_cast<uint8_t>(move | kKeyShift);
        const int32_t value = Trial(world, lookAhead, keys, targetLine);
        lookAhead.Rewind();
        if (value > bestValue) {
            bestValue = value;
            bestKeys = keys;
        }
    }
    return bestKeys;
}

uint8_t ChooseTitleKeys(const World& world) {
    // The second row opens the settings, where the difficulty is set; Shift on the first row
    // starts a game.
    const int16_t row = world.entities[world.focusIndex].y;
    if (DifficultyWanted(world)) return row == 1 ? Tap(kKeyShift) : Tap(kKeyDown);
    return row == 0 ? static_cast<uint8_t>(kKeyShift) : Tap(kKeyUp);
}

uint8_t ChooseSettingsKeys(const World& world) {
    if (!DifficultyWanted(world)) return Tap(kKeyCtrl);
    if (world.entities[world.focusIndex].y != kSettingsDifficultyRow) return Tap(kKeyUp);
    return Tap(kKeyRight);
}

}  // namespace

uint8_t AutopilotKeys(const World& world) {
    uint8_t keys = 0;
    switch (world.screen) {
        case Screen::Title: keys = ChooseTitleKeys(world); break;
        case Screen::Settings: keys = ChooseSettingsKeys(world); break;
        case Screen::Game: keys = ChooseGameKeys(world); break;
        default: break;
    }
    previousKeys = keys;
    return keys;
}

void SetAutopilotDifficulty(int16_t wanted) { wantedDifficulty = wanted; }

void ResetAutopilot() {
    previousKeys = 0;
    wantedDifficulty = -1;
}
