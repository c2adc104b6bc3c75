#pragma once
// The look-ahead: a few walks played on a copy of the world, whose lists are thrown away, so
// that the real game's world, random stream and pictures are untouched by them. A snapshot of
// the game is simply a copy of its World (core/world.h).

#include <cstdint>

#include "core/world.h"

// Plays walks of the display list with chosen keys on a copy of the world. Nothing it asks for
// is drawn, heard, printed or loaded: each walk's list is emptied by the next and never played.
// A trial walks the display list only: it never changes screen, so a trial that reaches the end
// of a game is still judged on the game's own state.
class LookAhead {
public:
    explicit LookAhead(const World& real);
    LookAhead(const LookAhead&) = delete;
    LookAhead& operator=(const LookAhead&) = delete;

    // One tick's walk with these keys held (KeyBits).
    void Walk(uint8_t keys);
    // Back to a copy of the real world, ready for another trial.
    void Rewind();
    // The copy as the trial has left it.
    const World& Ahead() const { return copy_; }

private:
    const World& real_;
    World copy_;
};
