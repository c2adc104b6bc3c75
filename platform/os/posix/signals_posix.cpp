// Stop signals on a POSIX system: SIGINT, SIGTERM and SIGHUP set the flag the loops read. A loop
// that fails to look at it (a wait inside a library) is cut short after a grace period by an
// alarm, so a stop signal always ends the game. A pipe whose reader has gone raises no signal:
// the write fails, and the run names the output and ends with status 3.

#include "platform/signals.h"

#include <csignal>

#include <unistd.h>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr unsigned kGraceSeconds = 3;
constexpr int kExitStoppedLate = 1;

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int) {
    if (stopRequested == 0) alarm(kGraceSeconds);
    stopRequested = 1;
}

// The grace period has passed and the game still runs.
extern "C" void OnGraceOver(int) { _exit(kExitStoppedLate); }

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallStopSignals() {
    for (const int signal : kStopSignals) Handle(signal, OnStopSignal);
    Handle(SIGALRM, OnGraceOver);
    Handle(SIGPIPE, SIG_IGN);
}

bool StopRequested() { return stopRequested != 0; }
