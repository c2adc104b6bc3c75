// The frame loop on a desktop: back to back without a window; in one, the program waits for each
// tick's deadline on the pacer, pumping the window's events before the sleep and after it. A
// paused game (by the player, a lost focus, a minimised window, the options screen) sleeps
// until the window has an event, at most half a second at a time, with its sound device let
// rest once the effect sounding has ended.

#include "platform/loop.h"

#include <algorithm>

#include "platform/pacer.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_window.h"
#include "platform/signals.h"
#include "platform/window.h"

namespace {

// A stop signal does not end the wait for the window's events, so a paused game sees it
// within this.
constexpr uint64_t kLongestPausedWait = kPacerClockFrequency / 2;

// The window's events, once one has come or the longest wait has passed; the sound is heard
// to its end first, and then let rest.
WindowEvents WaitWhilePaused() {
    const uint64_t soundLeft = SoundRestWhenQuiet();
    return WaitForWindowEvents(soundLeft > 0 ? std::min(soundLeft, kLongestPausedWait)
                                             : kLongestPausedWait);
}

// Waits for the next tick's deadline; false when the window has been closed or a stop signal
// came (also while paused). Resuming from a pause starts a fresh run of deadlines.
bool WaitForTick(Pacer* pacer) {
    WindowEvents events = WindowPumpEvents();
    for (;;) {
        if (events.closed || StopRequested()) return false;
        if (events.pauseChanged) PacerRestart(pacer);
        if (events.paused) {
            events = WaitWhilePaused();
            continue;
        }
        if (events.pauseChanged) SoundWake();
        uint64_t deadline = 0;
        if (PacerTickDue(pacer, PacerNow(), &deadline)) return true;
        if (!PacerSleepUntil(deadline, StopRequested)) return false;
        events = WindowPumpEvents();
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
