// Stop signals on Windows: SIGINT and SIGTERM (it has no hang-up signal) set the flag the loops
// read. Windows has no alarm: the loops' own look at the flag is all there is.

#include "platform/signals.h"

#include <csignal>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t stopRequested = 0;

// Windows' C library undoes a handler once it has run, so the handler puts itself back.
extern "C" void OnStopSignal(int signal) {
    std::signal(signal, OnStopSignal);
    stopRequested = 1;
}

}  // namespace

void InstallStopSignals() {
    for (const int signal : kStopSignals) std::signal(signal, OnStopSignal);
}

bool StopRequested() { return stopRequested != 0; }
