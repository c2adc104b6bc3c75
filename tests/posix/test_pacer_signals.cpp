// The pacer's sleep on a POSIX system, where a signal wakes it: it sleeps on to its deadline,
// unless the stop check then says stop.

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/pacer.h"

namespace {

std::atomic<int> signalsSeen{0};
extern "C" void CountSignal(int) { signalsSeen.fetch_add(1); }
bool StopOnceSignalled() { return signalsSeen.load() > 0; }
bool NeverStop() { return false; }

// A signal wakes the sleep: it sleeps on to its deadline, unless the stop check then says stop,
// when it ends at once. The signal is sent again and again until the sleep is over, so one
// that comes before the sleep has begun cannot leave it undisturbed.
TEST(Pacer, ASignalEndsTheSleepEarlyOnlyWhenItAsksToStop) {
    constexpr uint64_t kSecond = kPacerClockFrequency;
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = CountSignal;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    const struct {
        PacerStopCheck stop;
        uint64_t ahead;
        bool reachesDeadline;
    } cases[] = {{NeverStop, kSecond / 10, true}, {StopOnceSignalled, 5 * kSecond, false}};
    for (const auto& c : cases) {
        signalsSeen = 0;
        std::atomic<bool> asleep{true};
        const pthread_t sleeper = pthread_self();
        std::thread sender([&] {
            while (asleep.load()) {
                pthread_kill(sleeper, SIGUSR1);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        const uint64_t deadline = PacerNow() + c.ahead;
        const bool reached = PacerSleepUntil(deadline, c.stop);
        const uint64_t woke = PacerNow();
        asleep = false;
        sender.join();
        EXPECT_EQ(reached, c.reachesDeadline) << c.ahead;
        EXPECT_EQ(woke >= deadline, c.reachesDeadline) << c.ahead;
        EXPECT_GT(signalsSeen.load(), 0) << c.ahead;
    }
    sigaction(SIGUSR1, &previous, nullptr);
}

}  // namespace
