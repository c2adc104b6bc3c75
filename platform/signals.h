#pragma once
// Stop signals: SIGINT, SIGTERM and SIGHUP (Windows has no hang-up) ask the game to end.
// Whatever loop is running (the tick loop, the error screen) sees the request and ends its own
// way; SDL installs no handlers of its own (the SDL devices ask it not to as they start), so a
// signal never turns into a quit event that nothing reads.

// A write to a pipe whose reader has quit (`--trace - | head`) fails with the system's reason
// instead of ending the program unseen, so that the run can say which output it was.

// Installs the handlers, at start-up, before anything is written.
void InstallStopSignals();
// True once a stop signal has arrived.
bool StopRequested();
