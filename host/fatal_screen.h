#pragma once
// How a fatal error reaches the player: on standard error always; in the game's window too when
// someone may be there to read it, until they close the window or press a key (or a stop signal
// arrives). Runs that nobody watches (--headless, --input, --autopilot, or CI set in the
// environment) end at once.

#include "host/command_line.h"

// True when the run may have a person at the window.
bool PersonMayAnswer(const CommandLine& o);
// Sets the platform's fatal-message hook for this run.
void InstallFatalScreen(const CommandLine& o);
