#pragma once
// Stop signals: SIGINT, SIGTERM and SIGHUP (Windows has no hang-up) ask the game to end.
// Whatever loop is running (the tick loop, the error screen) sees the request and ends its own
// way; SDL installs no handlers of its own (the SDL devices ask it not to as they start), so a
// signal never turns into a quit event that nothing reads.

// Installs the handlers, at start-up.
void InstallStopSignals();
// True once a stop signal has arrived.
bool StopRequested();
