#pragma once
// Input scripts: the keys of a run, one instruction a line, for replays and tests.
//   seed S      the run's seed (at most once, before the first key line)
//   T KEYS      from tick T on, exactly KEYS are held: "-" or e.g. "shift,right,up"
// '#' starts a comment; blank lines are ignored; fields are separated by spaces or tabs. A
// comment that begins with "claim" is a claim of a run (host/verify.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct KeyChange {
    int64_t tick;  // from this tick on...
    uint8_t keys;  // ...these keys are held (KeyBits)
};

// A comment that makes a claim of a game the script holds ("# claim game 1: ..."), as
// --verify checks it (host/verify.h); any other run passes over it.
struct ClaimLine {
    int line;          // its line number, from 1
    std::string text;  // the comment after '#', without the spaces around it
};

struct InputScript {
    std::optional<uint64_t> seed;
    std::vector<KeyChange> changes;  // ticks strictly increasing
    // When the last line has no line feed and does not read, the script ends before it; this
    // is then the warning that says so ("FILE:LINE: ..."), else empty.
    std::string cutLine;
    // The version of the program that recorded the script, when its first comment names one
    // ("# nuinui 0.1.0", as --record writes it); else empty.
    std::string recordedBy;
    std::vector<ClaimLine> claims;
};

// The largest script read: far more than hours of play, a bound so that /dev/zero given as a
// script cannot eat memory.
constexpr size_t kLargestScript = size_t{64} << 20;

// The comment line --record writes first: the program's name and this version.
std::string RecorderLine(const std::string& version);

// Parses the text of a script (a leading UTF-8 byte-order mark is skipped). On error returns
// false with "FILE:LINE: what is wrong"; values from the text are shown by Printable.
bool ParseInputScript(const std::string& text, const std::string& fileName, InputScript* script,
                      std::string* error);

// Reads the keys of successive ticks from a script; ticks must be asked for in increasing order.
class ScriptCursor {
public:
    explicit ScriptCursor(const InputScript& script) : script_(script) {}
    uint8_t KeysAt(int64_t tick);

private:
    const InputScript& script_;
    size_t next_ = 0;
    uint8_t keys_ = 0;
};

// The key list of an input script line: "-" or names joined by commas, in the trace's order.
std::string KeysToScriptText(uint8_t keys);
// The name of one key bit ("up", ..., "ctrl"), in the trace's order by index 0 to 5.
const char* KeyName(int index);
