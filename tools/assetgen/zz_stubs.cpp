/*
 * Gives ten drawings of the picture table one shared body, a small disc that ignores the index.
 */
#include "pictures.h"
#include "paint.h"
#define STUB(n) void n(cairo_t* cr, const Art& art, int) { Circle(cr, 10, 10, 8); Ink(cr, Flat(art.pal("heart"), art.pal("outline"), 2)); }
STUB(DrawCaptain) STUB(DrawTransport) STUB(DrawBattleship) STUB(DrawTurret)
STUB(DrawCloud) STUB(DrawIsland) STUB(DrawWave) STUB(DrawTitle) STUB(DrawDigits) STUB(DrawIcon)
