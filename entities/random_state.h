#pragma once
// The state of the game's random stream (entities/random.h), which lives in the world record.

#include <cstdint>

struct RandomState {
    uint64_t s[4];
    int64_t drawn;  // numbers drawn since seeding
};
