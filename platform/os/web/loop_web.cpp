// The frame loop on the web: back to back without a window (under Node.js); in a page, the
// browser calls us once a displayed frame, and a tick runs whenever its deadline has come, so a
// 60 Hz display sees a tick every other frame. A frame late by more than a period may run two.

#include "platform/loop.h"

#include <emscripten.h>

#include "platform/pacer.h"
#include "platform/window.h"

namespace {

constexpr int kMostTicksPerFrame = 2;

struct BrowserLoop {
    Pacer pacer;
    TickCallback tick = nullptr;
    void* context = nullptr;
    uint32_t ticks = 0;
};

BrowserLoop browserLoop;

// The page watches the count to see the game's pace, and when the first frame came.
EM_JS(void, ShowTickCount, (uint32_t ticks), {
    Module.nuinuiTicks = ticks;
    if (ticks == 1) Module.nuinuiFirstFrameMs = performance.now();
});

// The run is over: the page is told through the program's exit (its status reaches onExit).
void EndBrowserLoop() {
    emscripten_cancel_main_loop();
    emscripten_force_exit(0);
}

void BrowserFrame(void* data) {
    auto* loop = static_cast<BrowserLoop*>(data);
    const WindowEvents events = WindowPumpEvents();
    if (events.closed) return EndBrowserLoop();
    if (events.pauseChanged) PacerRestart(&loop->pacer);
    if (events.paused) return;
    uint64_t deadline = 0;
    for (int n = 0; n < kMostTicksPerFrame && PacerTickDue(&loop->pacer, PacerNow(), &deadline);
         ++n) {
        if (!loop->tick(loop->context)) return EndBrowserLoop();
        ++loop->ticks;
        ShowTickCount(loop->ticks);
    }
}

}  // namespace

LoopEnd RunFrameLoop(int32_t fps, TickCallback tick, void* context) {
    if (!WindowIsOpen()) {
        while (tick(context)) {
        }
        return LoopEnd::RunEnded;
    }
    browserLoop = BrowserLoop{MakePacer(fps), tick, context, 0};
    // Never returns: the browser's frames drive the loop from here on.
    emscripten_set_main_loop_arg(BrowserFrame, &browserLoop, 0, 1);
    return LoopEnd::RunEnded;
}
