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
#include <cerrno>
#include <time.h>
#endif

namespace {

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
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

constexpr uint64_t kNanosecondsPerMillisecond = 1000000;
constexpr uint64_t kNanosecondsPerTimerUnit = 100;  // a waitable timer's due time counts 100 ns
constexpr UINT kTimerPeriodMilliseconds = 1;
// Without a precise timer, Sleep wakes up to a millisecond late: it sleeps until this close to
// the deadline and the rest is waited out on the clock.
constexpr uint64_t kSpinMarginNanoseconds = kNanosecondsPerMillisecond;

// A timer that wakes its waiter to a fraction of a millisecond, made on first use; null where
// the system has none (before Windows 10 version 1803).
HANDLE PreciseTimer() {
    static const HANDLE timer = CreateWaitableTimerExW(
        nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    return timer;
}

// Waits on the timer for at least the nanoseconds given; false when the timer cannot be used.
bool WaitOnTimer(HANDLE timer, uint64_t nanoseconds) {
    LARGE_INTEGER due{};
    // Negative: relative to now. Rounded up, so the wait never ends before the deadline.
    due.QuadPart = -static_cast<LONGLONG>((nanoseconds + kNanosecondsPerTimerUnit - 1) /
                                          kNanosecondsPerTimerUnit);
    return SetWaitableTimerEx(timer, &due, 0, nullptr, nullptr, nullptr, 0) &&
           WaitForSingleObject(timer, INFINITE) == WAIT_OBJECT_0;
}

}  // namespace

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

// A stop signal's handler runs on a thread of its own and wakes no sleep: the caller looks at
// the request once the deadline has come.
bool PacerSleepUntil(uint64_t deadline, PacerStopCheck /*stopRequested*/) {
    for (uint64_t now = PacerNow(); now < deadline; now = PacerNow()) {
        const uint64_t left = deadline - now;
        const HANDLE timer = PreciseTimer();
        if (timer != nullptr && WaitOnTimer(timer, left)) continue;
        if (left > kSpinMarginNanoseconds) {
            Sleep(static_cast<DWORD>((left - kSpinMarginNanoseconds) / kNanosecondsPerMillisecond));
        }
    }
    return true;
}

// In whole milliseconds, all Sleep offers.
void SleepNanoseconds(uint64_t nanoseconds) {
    Sleep(static_cast<DWORD>(nanoseconds / kNanosecondsPerMillisecond));
}
#else
namespace {

// How late the kernel may wake a sleep of ours to save power (50 microseconds unless told).
[[maybe_unused]] constexpr unsigned long kTimerSlackNanoseconds = 1000;

timespec AsTimespec(uint64_t nanoseconds) {
    return timespec{static_cast<time_t>(nanoseconds / kPacerClockFrequency),
                    static_cast<long>(nanoseconds % kPacerClockFrequency)};
}

}  // namespace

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

// Straight to the deadline on the pacer's own clock, with nothing spent waiting: the kernel wakes
// us shortly after it (some tens of microseconds on a quiet machine, later when the processor is
// busy), and the deadlines themselves never drift.
bool PacerSleepUntil(uint64_t deadline, PacerStopCheck stopRequested) {
    const timespec when = AsTimespec(deadline);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, nullptr) == EINTR) {
        if (stopRequested != nullptr && stopRequested()) return false;
    }
    return true;
}

void SleepNanoseconds(uint64_t nanoseconds) {
    const timespec span = AsTimespec(nanoseconds);
    nanosleep(&span, nullptr);
}
#endif
