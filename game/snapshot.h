#pragma once
// The look-ahead: a few frames played on a copy of the world, which is then put back exactly as
// it was, so that the real game's random stream and state are untouched by it. A snapshot of
// the game is simply a copy of `world` (entities/world.h).

#include <cstdint>

#include "entities/world.h"

// Saves the world, plays walks of the display list with chosen keys while nothing is drawn, no
// sound is played and no text is rasterised, and puts the world back when it ends (surfaces
// made or released meanwhile are settled so that the restored sprite table owns exactly its
// own). A trial walks the display list only: it never changes screen, so a trial that reaches
// the end of a game is still judged on the game's own state.
class LookAhead {
public:
    LookAhead();
    ~LookAhead();
    LookAhead(const LookAhead&) = delete;
    LookAhead& operator=(const LookAhead&) = delete;

    // One frame's walk with these keys held (KeyBits).
    void Walk(uint8_t keys);
    // Back to the saved world, ready for another trial.
    void Rewind();

private:
    World saved_;
};
