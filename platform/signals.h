#pragma once
// Stop signals: SIGINT, SIGTERM and SIGHUP ask the game to end. Whatever loop is running (the
// tick loop, the error screen) sees the request and ends its own way; SDL installs no handlers
// of its own, so a signal never turns into a quit event that nothing reads.

// Installs the handlers. Call before anything of SDL starts.
void InstallStopSignals();
// True once a stop signal has arrived.
bool StopRequested();
