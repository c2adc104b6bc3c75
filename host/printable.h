#pragma once
// Text from outside (command-line values, lines of an input script) made safe to show in a
// message on a terminal.

#include <cstddef>
#include <string>

// How much of a bad value a message shows.
constexpr size_t kShownValueBytes = 32;

// The text with control bytes, characters that are invisible or that steer a terminal (C1
// controls, zero-width and direction marks, the byte-order mark) and bytes that are not valid
// UTF-8 written as \xHH escapes (other UTF-8, Japanese included, is kept), cut after at most maxBytes of the text
// (never inside a character) with "…" appended when cut.
std::string Printable(const std::string& text, size_t maxBytes = kShownValueBytes);
