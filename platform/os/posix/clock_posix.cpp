// The clock and the sleeps of a POSIX system: CLOCK_MONOTONIC and clock_nanosleep.

#include "platform/pacer.h"

#include <cerrno>
#include <time.h>

namespace {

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
