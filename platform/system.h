#pragma once
// Process-level services: the clock seed, folders, fatal errors.

#include <cstdint>
#include <string>
#include <vector>

// A seed taken from the clock, for runs without --seed.
uint64_t ClockSeed();
// The folder that holds the running executable, or "" when it cannot be found.
std::string ExecutableDir();
// The current folder.
std::string CurrentDir();
bool FileExists(const std::string& path);

// Prints the message on standard error with "nuinui: " before each of its lines.
void PrintMessage(const std::string& message);

// Called with the message of a fatal error after it has gone to standard error: the host's way
// of showing it to the player (and of closing what it opened). Returns when it is done.
using FatalMessageHook = void (*)(const std::string& message);
void SetFatalMessageHook(FatalMessageHook hook);
// Prints the message on standard error, passes it to the hook when one is set, then ends the
// program with the status.
[[noreturn]] void FatalError(const std::string& message, int status);

// The program's arguments in UTF-8 (Windows passes main() its arguments in the ANSI code page,
// so there they are read again from the UTF-16 command line).
std::vector<std::string> Utf8CommandLine(int argc, char** argv);
// Takes each of standard input, output and error that was handed over closed (the null device;
// for standard output a pipe nobody reads, so that writes there fail), so that no file the
// program opens takes its number (and its messages).
void ReopenClosedStandardStreams();
// Whether standard output was handed over closed (or, on Windows, with no handle at all): an
// output asked to go there is refused, never written into nothing.
bool StandardOutputWasClosed();
// While one lives, standard error goes nowhere: for libraries that report every device they
// fail to open on it, so that the one line of our own is all the player sees.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

// Where there is no console unless asked for (a Windows program for the desktop), writes to the
// console of whoever started the program; nothing elsewhere.
void ReachStartingConsole();
