// A presentation file that reaches up into the stage, against the layers' direction. It must
// not build: the presentation layer's include view holds no stage/ folder. The test that builds
// it passes only when the compiler says exactly that.
#include "presentation/sprites.h"
#include "stage/angel.h"

int16_t LayerProbe() { return SpawnAngel(game, 0, 0); }
