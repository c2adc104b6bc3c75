#pragma once
// Pacing: ticks against absolute deadlines on the monotonic clock, in nanoseconds. Tick n is due
// at start + n / fps seconds, worked out from integers each time, so rounding never accumulates
// into drift; a stall longer than a few periods is dropped, not caught up in a burst.

#include <cstdint>

// The pacer's clock counts nanoseconds.
constexpr uint64_t kPacerClockFrequency = 1000000000;
constexpr int32_t kMaxFps = 1000;
constexpr uint64_t kStallPeriods = 3;  // a longer stall is dropped, not caught up

struct Pacer {
    uint64_t fps = 30;
    uint64_t start = 0;  // when tick 0 was due
    uint64_t tick = 0;   // the tick last let through
    bool anchored = false;
};

// A pacer for fps ticks per second (clamped to 1 .. kMaxFps); its first tick is due at once.
Pacer MakePacer(int32_t fps);
// When tick n of the present run of deadlines is due.
uint64_t PacerDeadline(const Pacer& pacer, uint64_t n);
// Starts a fresh run of deadlines at the next check (after a pause).
void PacerRestart(Pacer* pacer);
// True when a tick is due at `now`: the pacer moves on to it. Otherwise *deadline says when the
// next one is due. The first tick after a restart, and the first after a long stall, is due at
// once and anchors a new run of deadlines there.
bool PacerTickDue(Pacer* pacer, uint64_t now, uint64_t* deadline);

// The monotonic clock, in nanoseconds.
uint64_t PacerNow();
// Lets the kernel wake our sleeps punctually (it may otherwise wake them late to save power).
void PacerAskForPunctualWakeUps();
// Asked while a sleep is woken by a signal: true ends the sleep there.
using PacerStopCheck = bool (*)();
// Sleeps until the deadline on the pacer's clock, without spinning where the system can wake a
// sleep at a given moment. A signal that wakes the sleep early ends it only when stopRequested
// (may be null) then says so; otherwise it sleeps on. True when the deadline has passed.
bool PacerSleepUntil(uint64_t deadline, PacerStopCheck stopRequested);
void SleepNanoseconds(uint64_t nanoseconds);
