// The frame loop on a desktop: back to back without a window; in one, the program waits for each
// tick's deadline on the pacer, pumping the window's events before the sleep and after it.

#include "platform/loop.h"

#include "platform/pacer.h"
#include "platform/signals.h"
#include "platform/window.h"

namespace {

constexpr uint64_t kPausedSleepNanoseconds = 10000000;

// Waits for the next tick's deadline; false when the window has been closed or a stop signal
// came (also while paused). Resuming from a pause starts a fresh run of deadlines.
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

LoopEnd RunFrameLoop(int32_t fps, TickCallback tick, void* context) {
    if (!WindowIsOpen()) {
        while (tick(context)) {
        }
        return LoopEnd::RunEnded;
    }
    Pacer pacer = MakePacer(fps);
    for (;;) {
        if (!WaitForTick(&pacer)) return LoopEnd::WindowClosed;
        if (!tick(context)) return LoopEnd::RunEnded;
    }
}
