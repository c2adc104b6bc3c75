// Writes that wait on a reader (a pipe nobody empties) look for stop signals while they wait.

#include <cerrno>
#include <chrono>

#include <poll.h>

#include "platform/os/posix/posix.h"
#include "platform/signals.h"

bool AwaitWritable(int fd, bool begun) {
    // After a stop signal, how long a reader has to take the rest of a line already begun.
    constexpr auto kRestOfLineGrace = std::chrono::seconds(1);
    std::chrono::steady_clock::time_point giveUp{};
    for (;;) {
        pollfd wanted{fd, POLLOUT, 0};
        const int ready = poll(&wanted, 1, kStopLookMilliseconds);
        if (ready > 0 || (ready < 0 && errno != EINTR)) return true;
        if (!StopRequested()) continue;
        if (!begun) return false;
        const auto now = std::chrono::steady_clock::now();
        if (giveUp == std::chrono::steady_clock::time_point{}) giveUp = now + kRestOfLineGrace;
        if (now >= giveUp) return false;
    }
}
