#pragma once
// The look-ahead: from the session's present state, tries key plans a few ticks ahead and keeps
// the one whose outcome scores best. Each trial runs in a forked copy of this process, so the
// game state (entities, sprites, display surfaces, random stream) of the session is never
// disturbed and needs no saving or restoring.

#include <cstdint>
#include <vector>

#include "session.h"

enum class Goal {
    Win,        // down the captain and see the battleship sink
    Companion,  // catch lovers until the companion comes, and watch it fall
};

struct PlannerSettings {
    Goal goal = Goal::Win;
    int horizon = 20;      // ticks looked ahead
    int commit = 2;        // ticks of the chosen action before planning again
    int parallel = 4;      // trials in flight at once
    int effort = 0;        // 0 normal; more tries random plans as well, after a dead end
    uint32_t noiseSeed = 1;
};

struct Choice {
    uint8_t keys = 0;      // the keys to hold for the next `commit` ticks
    double value = 0;
    bool doomed = false;   // every plan tried ends with the angel struck
};

// A plan's value below this means the angel is struck within the horizon.
constexpr double kDoomed = -1e8;

Choice ChooseKeys(const Session& session, const PlannerSettings& settings);
