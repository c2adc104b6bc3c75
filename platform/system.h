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
bool ChangeDir(const std::string& path);
bool FileExists(const std::string& path);
// Prints the message on standard error and, when a window is open, in a message box, then ends
// the program with the status.
[[noreturn]] void FatalError(const std::string& message, int status);
