#pragma once
// The entry points through which the fuzzers (tests/fuzz) and the regression test feed
// arbitrary bytes to the game's parsers and its picture path. Each returns "" when the input was
// handled correctly (accepted or refused), or a description of what went wrong; a crash or a
// sanitizer report is a failure too.

#include <cstddef>
#include <cstdint>
#include <string>

// The input-script parser. A script it accepts must describe itself again: written back in the
// script format and parsed a second time it gives the same seed and key changes, its ticks are
// 1 or more and strictly increasing and its keys are known keys. A refused one names the file
// and a line that exists.
std::string FuzzInputScript(const uint8_t* data, size_t size);

// The command line, the bytes split into arguments at NUL bytes. Accepted options lie in their
// ranges; a refusal has a message. Every argument is also checked as a decimal number against
// the standard library's reading of it.
std::string FuzzOptions(const uint8_t* data, size_t size);

// The player's settings text. Whatever it holds, the settings read from it lie in their ranges,
// no key or button does two things and Esc is the options' alone; written back and read again
// they are the same, without a problem; each problem names a line the text has, and holds no
// control byte of the text.
std::string FuzzSettings(const uint8_t* data, size_t size);

// The picture path: the bytes decoded as a bitmap file; when that succeeds the picture is made
// into a surface and blitted, keyed and opaque, at places taken from the bytes, and every blit
// must paint exactly the pixels a plain per-pixel copy would.
std::string FuzzBitmap(const uint8_t* data, size_t size);
