#pragma once
// The trace: one JSON object on one line per tick, written after the tick's frame is shown,
// showing the state just drawn and the draws and sounds of that tick, from its list.

#include <cstdint>
#include <string>

struct FrameList;
struct World;

// Appends the line of the tick, ending in a line feed; keys are the tick's KeyBits.
void WriteTraceLine(std::string* out, int64_t tick, uint8_t keys, const World& world,
                    const FrameList& frame);
