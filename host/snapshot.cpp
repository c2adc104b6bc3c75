/*
 * Copies the game's globals into a snapshot and back, so that frames can be tried and undone. A
 * LookAhead saves on construction and puts sprites, canvas and drawing into trial mode; each Walk
 * then updates the live entities, and the destructor rewinds and ends the trial.
 */
#include "host/snapshot.h"

#include <cstring>

#include "host/display.h"
#include "host/globals.h"
#include "platform/keys.h"
#include "presentation/canvas.h"

void SaveGame(GameSnapshot* s) {
    std::memcpy(s->entities, entities, sizeof entities);
    s->listHead = listHead;
    s->freeHead = freeHead;
    std::memcpy(s->layerTail, layerTail, sizeof layerTail);
    std::memcpy(s->sprites, sprites, sizeof sprites);
    s->screen = screen;
    s->soundOff = soundOff;
    s->musicOff = musicOff;
    s->difficulty = difficulty;
    s->scrollX = scrollX;
    s->scrollY = scrollY;
    s->bossLife = bossLife;
    s->shipGone = shipGone;
    s->angelGone = angelGone;
    s->loveCount = loveCount;
    s->focusIndex = focusIndex;
    s->messageIndex = messageIndex;
    s->backColour = backColour;
    s->score = score;
    s->random = randomState;
}

// A global added to the snapshot needs a line both here and in SaveGame, or a trial's change to it
// outlives the rewind.
void RestoreGame(const GameSnapshot& s) {
    std::memcpy(entities, s.entities, sizeof entities);
    listHead = s.listHead;
    freeHead = s.freeHead;
    std::memcpy(layerTail, s.layerTail, sizeof layerTail);
    std::memcpy(sprites, s.sprites, sizeof sprites);
    screen = s.screen;
    soundOff = s.soundOff;
    musicOff = s.musicOff;
    difficulty = s.difficulty;
    scrollX = s.scrollX;
    scrollY = s.scrollY;
    bossLife = s.bossLife;
    shipGone = s.shipGone;
    angelGone = s.angelGone;
    loveCount = s.loveCount;
    focusIndex = s.focusIndex;
    messageIndex = s.messageIndex;
    backColour = s.backColour;
    score = s.score;
    randomState = s.random;
}

LookAhead::LookAhead() : savedKeys_(TickKeys()) {
    SaveGame(&saved_);
    BeginSpriteLookAhead();
    SetCanvasDryRun(true);
    ddSuspendDrawing(true);
}

LookAhead::~LookAhead() {
    ddSuspendDrawing(false);
    Rewind();
    SetCanvasDryRun(false);
    EndSpriteLookAhead();
    // The snapshot does not hold the tick's keys, so after Rewind the last Walk's keys are still
    // set.
    SetTickKeys(savedKeys_);
}

void LookAhead::Walk(uint8_t keys) {
    SetTickKeys(keys);
    UpdateEntities();
}

void LookAhead::Rewind() {
    RestoreGame(saved_);
    // Comes after the restore, because surfaces are settled against the restored sprite table.
    SettleLookAheadSurfaces();
}
