// The clock and the sleeps of Windows: the performance counter, and a high-resolution waitable
// timer where the system has one.

#include "platform/pacer.h"

#include <windows.h>
#include <timeapi.h>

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
