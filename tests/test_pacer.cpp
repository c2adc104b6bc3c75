// The pacer's deadlines: whole seconds land exactly on the second, whatever the rate; a tick a
// little late is still let through on its own deadline, a long stall starts the deadlines afresh.
// Its sleep ends at the deadline (and, on a POSIX system, earlier only for a stop signal:
// posix/test_pacer_signals.cpp).

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/pacer.h"

namespace {

constexpr uint64_t kStart = 987654321;  // any moment of the clock

// Lets the pacer's first tick through at kStart.
Pacer AnchoredPacer(int32_t fps) {
    Pacer pacer = MakePacer(fps);
    uint64_t deadline = 0;
    EXPECT_TRUE(PacerTickDue(&pacer, kStart, &deadline));
    return pacer;
}

TEST(Pacer, AnHourOfTicksOnTimeDoesNotDrift) {
    for (const int32_t fps : {30, 60, 7, 1000}) {
        Pacer pacer = AnchoredPacer(fps);
        const uint64_t ticks = static_cast<uint64_t>(fps) * 3600;
        const uint64_t shortest = kPacerClockFrequency / static_cast<uint64_t>(fps);
        uint64_t previous = kStart;
        for (uint64_t n = 1; n <= ticks; ++n) {
            uint64_t deadline = 0;
            ASSERT_FALSE(PacerTickDue(&pacer, previous, &deadline)) << fps << " tick " << n;
            const uint64_t interval = deadline - previous;
            ASSERT_TRUE(interval == shortest || interval == shortest + 1) << fps << " tick " << n;
            ASSERT_TRUE(PacerTickDue(&pacer, deadline, &deadline)) << fps << " tick " << n;
            if (n % static_cast<uint64_t>(fps) == 0) {
                ASSERT_EQ(deadline, kStart + n / static_cast<uint64_t>(fps) * kPacerClockFrequency)
                    << fps << " per second, second " << n / static_cast<uint64_t>(fps);
            }
            previous = deadline;
        }
        EXPECT_EQ(pacer.tick, ticks);
    }
}

TEST(Pacer, LateTicksAreCaughtUpUntilTheStallIsTooLong) {
    const int32_t fps = 50;  // a period of whole nanoseconds, so the backlog is plain to count
    const uint64_t period = kPacerClockFrequency / fps;
    const struct {
        uint64_t late;
        uint64_t caughtUp;  // ticks let through at once after the late one
        bool dropped;
    } cases[] = {{0, 0, false},
                 {period - 1, 0, false},
                 {period, 1, false},
                 {kStallPeriods * period, kStallPeriods, false},
                 {kStallPeriods * period + 1, 0, true},
                 {100 * period, 0, true}};
    for (const auto& c : cases) {
        Pacer pacer = AnchoredPacer(fps);
        const uint64_t now = PacerDeadline(pacer, 1) + c.late;
        uint64_t next = 0;
        ASSERT_TRUE(PacerTickDue(&pacer, now, &next)) << c.late;
        EXPECT_EQ(pacer.start, c.dropped ? now : kStart) << c.late;
        uint64_t burst = 0;
        while (PacerTickDue(&pacer, now, &next)) ++burst;
        EXPECT_EQ(burst, c.caughtUp) << c.late;
        EXPECT_EQ(next, PacerDeadline(pacer, pacer.tick + 1)) << c.late;
        EXPECT_GT(next, now) << c.late;
    }
}

TEST(Pacer, ARestartIsDueAtOnceAndAnchorsThere) {
    Pacer pacer = AnchoredPacer(30);
    PacerRestart(&pacer);
    const uint64_t resumed = kStart + 5;  // well before tick 1 would have been due
    uint64_t next = 0;
    ASSERT_TRUE(PacerTickDue(&pacer, resumed, &next));
    ASSERT_FALSE(PacerTickDue(&pacer, resumed, &next));
    EXPECT_EQ(next, resumed + kPacerClockFrequency / 30);
}

TEST(Pacer, RatesOutsideTheRangeAreClamped) {
    const struct {
        int32_t asked;
        uint64_t fps;
    } cases[] = {{0, 1}, {-5, 1}, {kMaxFps, kMaxFps}, {kMaxFps + 1, kMaxFps}};
    for (const auto& c : cases) EXPECT_EQ(MakePacer(c.asked).fps, c.fps) << c.asked;
}

TEST(Pacer, TheSleepEndsOnlyOnceTheDeadlineHasPassed) {
    for (const uint64_t ahead : {uint64_t{0}, uint64_t{200000}, uint64_t{3000000}}) {
        const uint64_t deadline = PacerNow() + ahead;
        EXPECT_TRUE(PacerSleepUntil(deadline, nullptr)) << ahead;
        EXPECT_GE(PacerNow(), deadline) << ahead;
    }
    EXPECT_TRUE(PacerSleepUntil(0, nullptr));  // long past: no wait at all
}


}  // namespace
