#include "game/snapshot.h"

#include "game/frame.h"
#include "presentation/frame_list.h"

namespace {
// The list of every look-ahead walk, emptied by the next and never played.
FrameList thrownAway;
}  // namespace

LookAhead::LookAhead(const World& real) : real_(real), copy_(real) {}

void LookAhead::Walk(uint8_t keys) {
    Game game{copy_, thrownAway};
    WalkTick(game, keys);
}

void LookAhead::Rewind() { copy_ = real_; }
