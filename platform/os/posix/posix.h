#pragma once
// What the POSIX systems' shared files (platform/os/posix/) ask of each of them: Linux's and
// the web's answers are in their own folders.

// How often a wait for a reader looks for a stop signal.
inline constexpr int kStopLookMilliseconds = 100;

// Whether the descriptor takes bytes now (or has an error a write will report). False when a
// stop signal came meanwhile and nothing of the bytes has gone yet (begun false), or the rest of
// them would not be taken within a moment.
bool AwaitWritable(int fd, bool begun);
