#pragma once
// A copy of the whole game state (the pool, the sprite table, the globals and the random
// stream), so that a look-ahead can play a few frames on a copy and put everything back exactly
// as it was: the real game's random stream and state are untouched by it.

#include <cstdint>

#include "entities/entity.h"
#include "entities/random.h"
#include "presentation/sprites.h"

struct GameSnapshot {
    Entity entities[kPoolSize];
    int16_t listHead;
    int16_t freeHead;
    int16_t layerTail[kLayerCount];
    SpriteSlot sprites[kSpriteSlotCount];
    int16_t screen, soundOff, musicOff, difficulty, scrollX, scrollY, bossLife, shipGone,
        angelGone, loveCount, focusIndex, messageIndex;
    int32_t backColour, score;
    RandomState random;
};

void SaveGame(GameSnapshot* snapshot);
void RestoreGame(const GameSnapshot& snapshot);

// A look-ahead: saves the game, plays walks of the display list with chosen keys while nothing
// is drawn, no sound is played and no text is rasterised, and puts the game back when it ends (surfaces made
// or released meanwhile are settled so that the restored sprite table owns exactly its own).
class LookAhead {
public:
    LookAhead();
    ~LookAhead();
    LookAhead(const LookAhead&) = delete;
    LookAhead& operator=(const LookAhead&) = delete;

    // One frame's walk with these keys held (KeyBits).
    void Walk(uint8_t keys);
    // Back to the saved game, ready for another trial.
    void Rewind();

private:
    GameSnapshot saved_;
    uint8_t savedKeys_;
};
