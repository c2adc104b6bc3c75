#pragma once
// The program: command line, input script, data folder, platform, start-up and the tick loop.

// Runs the whole program and returns its exit status: 0 normal end, 1 a picture, the font or
// the display could not be opened, 2 a bad command line or input script, 3 an output could
// not be written whole.
int RunProgram(int argc, const char* const* argv);
