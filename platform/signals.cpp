// Stop signals: a flag set by the handler, read by the loops. A loop that fails to look at it
// (a wait inside a library) is cut short after a grace period, so a stop signal always ends
// the game.

#include "platform/signals.h"

#include <SDL.h>

#include <csignal>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
constexpr int kStopSignals[] = {SIGINT, SIGTERM};  // Windows has no hang-up signal
#else
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
#endif
constexpr unsigned kGraceSeconds = 3;
constexpr int kExitStoppedLate = 1;

volatile std::sig_atomic_t stopRequested = 0;

#ifdef _WIN32
// Windows has no alarm: the loops' own look at the flag is all there is. Its C library undoes a
// handler once it has run, so the handler puts itself back.
extern "C" void OnStopSignal(int signal) {
    std::signal(signal, OnStopSignal);
    stopRequested = 1;
}

void InstallHandlers() {
    for (const int signal : kStopSignals) std::signal(signal, OnStopSignal);
}
#else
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

void InstallHandlers() {
    for (const int signal : kStopSignals) Handle(signal, OnStopSignal);
    Handle(SIGALRM, OnGraceOver);
}
#endif

}  // namespace

void InstallStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    InstallHandlers();
}

bool StopRequested() { return stopRequested != 0; }
