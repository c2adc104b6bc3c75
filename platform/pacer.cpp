// Pacing on the monotonic clock; no SDL here, so that any program can keep the game's time.

#include "platform/pacer.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#include <timeapi.h>
#else
#ifndef __EMSCRIPTEN__
#include <sys/prctl.h>
#endif
#include <time.h>
#endif

namespace {

// Sleep until this close to a deadline, then wait out the rest on the clock: waking from a sleep
// takes some tens of microseconds, and on a busy machine now and then much longer.
constexpr uint64_t kSpinMarginNanoseconds = 1000000;
// How late the kernel may wake a sleep of ours to save power (50 microseconds unless told).
[[maybe_unused]] constexpr unsigned long kTimerSlackNanoseconds = 1000;

void Anchor(Pacer* pacer, uint64_t now) {
    pacer->start = now;
    pacer->tick = 0;
    pacer->anchored = true;
}

}  // namespace

Pacer MakePacer(int32_t fps) {
    Pacer pacer;
    pacer.fps = static_cast<uint64_t>(std::clamp(fps, 1, kMaxFps));
    return pacer;
}

uint64_t PacerDeadline(const Pacer& pacer, uint64_t n) {
    return pacer.start + (n / pacer.fps) * kPacerClockFrequency +
           (n % pacer.fps) * kPacerClockFrequency / pacer.fps;
}

void PacerRestart(Pacer* pacer) { pacer->anchored = false; }

bool PacerTickDue(Pacer* pacer, uint64_t now, uint64_t* deadline) {
    if (!pacer->anchored) {
        Anchor(pacer, now);
        return true;
    }
    const uint64_t due = PacerDeadline(*pacer, pacer->tick + 1);
    if (now < due) {
        *deadline = due;
        return false;
    }
    if (now - due > kStallPeriods * (kPacerClockFrequency / pacer->fps)) {
        Anchor(pacer, now);  // drop the backlog rather than run it as a burst
    } else {
        ++pacer->tick;
    }
    return true;
}

#ifdef _WIN32
constexpr uint64_t kNanosecondsPerMillisecond = 1000000;
constexpr UINT kTimerPeriodMilliseconds = 1;

uint64_t PacerNow() {
    LARGE_INTEGER count{}, frequency{};
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    const uint64_t ticks = static_cast<uint64_t>(count.QuadPart);
    const uint64_t perSecond = static_cast<uint64_t>(frequency.QuadPart);
    return ticks / perSecond * kPacerClockFrequency +
           ticks % perSecond * kPacerClockFrequency / perSecond;
}

// Windows' sleeps wake on its timer, every 15.6 ms unless asked for a finer one.
void PacerAskForPunctualWakeUps() { timeBeginPeriod(kTimerPeriodMilliseconds); }

// In whole milliseconds, all Windows offers; the part left over is waited out on the clock.
void SleepNanoseconds(uint64_t nanoseconds) {
    Sleep(static_cast<DWORD>(nanoseconds / kNanosecondsPerMillisecond));
}
#else
uint64_t PacerNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * kPacerClockFrequency +
           static_cast<uint64_t>(now.tv_nsec);
}

void PacerAskForPunctualWakeUps() {
#ifndef __EMSCRIPTEN__
    prctl(PR_SET_TIMERSLACK, kTimerSlackNanoseconds, 0, 0, 0);
#endif
}

// To the nanosecond: a sleep in whole milliseconds would leave up to a millisecond more to spin.
void SleepNanoseconds(uint64_t nanoseconds) {
    timespec span{static_cast<time_t>(nanoseconds / kPacerClockFrequency),
                  static_cast<long>(nanoseconds % kPacerClockFrequency)};
    nanosleep(&span, nullptr);
}
#endif

void PacerWaitToward(uint64_t deadline) {
    const uint64_t now = PacerNow();
    if (now >= deadline) return;
    const uint64_t left = deadline - now;
    if (left > kSpinMarginNanoseconds) {
        SleepNanoseconds(left - kSpinMarginNanoseconds);
        return;
    }
    while (PacerNow() < deadline) {
    }
}
