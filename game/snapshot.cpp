#include "game/snapshot.h"

#include "game/frame.h"
#include "presentation/canvas.h"
#include "presentation/sprites.h"
#include "render/display.h"

LookAhead::LookAhead() : saved_(theWorld) {
    BeginSpriteLookAhead();
    SetCanvasDryRun(true);
    ddSuspendDrawing(true);
}

LookAhead::~LookAhead() {
    ddSuspendDrawing(false);
    Rewind();
    SetCanvasDryRun(false);
    EndSpriteLookAhead();
}

void LookAhead::Walk(uint8_t keys) {
    theWorld.tickKeys = keys;
    UpdateEntities();
}

void LookAhead::Rewind() {
    theWorld = saved_;
    SettleLookAheadSurfaces();
}
