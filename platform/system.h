#pragma once
// Process-level services: the clock seed, folders, fatal errors.

#include <cstdint>
#include <string>

// A seed taken from the clock, for runs without --seed.
uint64_t ClockSeed();
// The folder that holds the running executable, or "" when it cannot be found.
std::string ExecutableDir();
// The current folder.
std::string CurrentDir();
bool FileExists(const std::string& path);

// Called with the message of a fatal error after it has gone to standard error: the host's way
// of showing it to the player (and of closing what it opened). Returns when it is done.
using FatalMessageHook = void (*)(const std::string& message);
void SetFatalMessageHook(FatalMessageHook hook);
// Prints the message on standard error, passes it to the hook when one is set, then ends the
// program with the status.
[[noreturn]] void FatalError(const std::string& message, int status);
