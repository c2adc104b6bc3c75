// The frame loop over the window's events and the pacer.

#include "platform/loop.h"

#include "platform/pacer.h"
#include "platform/signals.h"
#include "platform/window.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

constexpr uint64_t kPausedSleepNanoseconds = 10000000;

// Waits for the next tick's deadline, pumping the events before the sleep and after it; false
// when the window has been closed or a stop signal came (also while paused). Resuming from a
// pause starts a fresh run of deadlines.
bool WaitForTick(Pacer* pacer) {
    for (;;) {
        const WindowEvents events = WindowPumpEvents();
        if (events.closed || StopRequested()) return false;
        if (events.pauseChanged) PacerRestart(pacer);
        if (events.paused) {
            SleepNanoseconds(kPausedSleepNanoseconds);
            continue;
        }
        uint64_t deadline = 0;
        if (PacerTickDue(pacer, PacerNow(), &deadline)) return true;
        if (!PacerSleepUntil(deadline, StopRequested)) return false;
    }
}

}  // namespace

#ifdef __EMSCRIPTEN__
namespace {

// The browser calls us once a displayed frame; a tick runs whenever its deadline has come, so a
// 60 Hz display sees a tick every other frame. A frame late by more than a period may run two.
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
#endif

LoopEnd RunFrameLoop(int32_t fps, TickCallback tick, void* context) {
    if (!WindowIsOpen()) {
        while (tick(context)) {
        }
        return LoopEnd::RunEnded;
    }
#ifdef __EMSCRIPTEN__
    browserLoop = BrowserLoop{MakePacer(fps), tick, context, 0};
    // Never returns: the browser's frames drive the loop from here on.
    emscripten_set_main_loop_arg(BrowserFrame, &browserLoop, 0, 1);
#endif
    Pacer pacer = MakePacer(fps);
    for (;;) {
        if (!WaitForTick(&pacer)) return LoopEnd::WindowClosed;
        if (!tick(context)) return LoopEnd::RunEnded;
    }
}
