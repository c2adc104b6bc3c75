#include "host/input_script.h"

#include "host/command_line.h"
#include "host/printable.h"
#include "platform/controls.h"
#include "platform/files.h"

namespace {

constexpr uint64_t kMaxTick = INT32_MAX;
// A name's position is the number of its bit in a key mask: "left" is entry 2, so its bit is worth
// 4.
const char* const kKeyNames[kKeyCount] = {"up", "down", "left", "right", "shift", "ctrl"};
// Some editors put a UTF-8 byte-order mark at the start of a file.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kProgramName[] = "nuinui";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits a line into its fields, comment removed.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == '#') break;
        if (IsBlank(c)) {
            if (!field.empty()) fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty()) fields.push_back(field);
    return fields;
}

// A field of the line, quoted, as a message shows it.
std::string Quoted(const std::string& field) { return "\"" + Printable(field) + "\""; }

int KeyIndex(const std::string& name) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (name == kKeyNames[i]) return i;
    }
    return -1;
}

// Builds the mask from names parted by commas: "up,shift" sets bits 0 and 4, giving 17. An empty
// name, as after a last comma, is refused as an unknown key. On failure keys may hold the names
// read so far.
bool ParseKeys(const std::string& text, uint8_t* keys, std::string* what) {
    *keys = 0;
    if (text == "-") return true;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const int index = KeyIndex(name);
        if (index < 0) {
            *what = "unknown key " + Quoted(name) + " (keys are up, down, left, right, shift, ctrl or -)";
            return false;
        }
        const uint8_t bit = static_cast<uint8_t>(1u << index);
        if (*keys & bit) {
            *what = "key " + Quoted(name) + " given twice";
            return false;
        }
        *keys |= bit;
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// The version a comment names when it reads "nuinui VERSION" and nothing more; else empty.
std::string VersionNamedBy(const std::string& comment) {
    const std::vector<std::string> words = Fields(comment);
    return words.size() == 2 && words[0] == kProgramName ? words[1] : "";
}

// The comment of a line, without the '#' and the spaces around it; empty when there is none.
std::string CommentOf(const std::string& line) {
    const size_t hash = line.find('#');
    if (hash == std::string::npos) return "";
    const size_t first = line.find_first_not_of(" \t", hash + 1);
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(" \t") + 1 - first);
}

struct LineParser {
    InputScript* script;
    std::string what;
    bool commentSeen = false;
    int lineNumber = 0;

    void NoteClaim(const std::string& line) {
        const std::string comment = CommentOf(line);
        if (comment == "claim" || comment.rfind("claim ", 0) == 0) {
            script->claims.push_back({lineNumber, comment});
        }
    }

    // Only the script's first comment can say which program recorded it.
    void NoteComment(const std::string& line) {
        const size_t hash = line.find('#');
        if (commentSeen || hash == std::string::npos) return;
        // Set even when the comment names no version, so that a later comment cannot stand in for
        // the first.
        commentSeen = true;
        script->recordedBy = VersionNamedBy(line.substr(hash + 1));
    }

    bool Seed(const std::vector<std::string>& f) {
        if (script->seed) return Fail("a second seed line");
        if (!script->changes.empty()) return Fail("the seed line comes after a key line");
        if (f.size() < 2) return Fail("seed needs a number");
        if (f.size() > 2) return Fail("unexpected text after the seed: " + Quoted(f[2]));
        uint64_t seed = 0;
        if (!ParseDecimal(f[1], UINT64_MAX, &seed)) {
            return Fail("seed " + Quoted(f[1]) + " is not a whole number from 0 to 2^64-1");
        }
        script->seed = seed;
        return true;
    }

    bool KeyLine(const std::vector<std::string>& f) {
        uint64_t tick = 0;
        if (!ParseDecimal(f[0], kMaxTick, &tick) || tick == 0) {
            return Fail(Quoted(f[0]) + " is neither \"seed\" nor a tick from 1 to " + std::to_string(kMaxTick));
        }
        // An equal tick is refused too, so a tick has at most one change.
        if (!script->changes.empty() && static_cast<int64_t>(tick) <= script->changes.back().tick) {
            return Fail("tick " + f[0] + " does not come after tick " + std::to_string(script->changes.back().tick));
        }
        if (f.size() < 2) return Fail("tick " + f[0] + " needs its keys (or -)");
        if (f.size() > 2) return Fail("unexpected text after the keys: " + Quoted(f[2]));
        uint8_t keys = 0;
        if (!ParseKeys(f[1], &keys, &what)) return false;
        script->changes.push_back({static_cast<int64_t>(tick), keys});
        return true;
    }

    bool Line(const std::string& line) {
        NoteComment(line);
        NoteClaim(line);
        const std::vector<std::string> f = Fields(line);
        if (f.empty()) return true;
        if (f[0] == "seed") return Seed(f);
        return KeyLine(f);
    }

    bool Fail(const std::string& message) {
        what = message;
        return false;
    }
};

}  // namespace

bool ParseInputScript(const std::string& text, const std::string& fileName, InputScript* script,
                      std::string* error) {
    *script = InputScript{};
    LineParser parser{script, {}};
    size_t start = text.rfind(kByteOrderMark, 0) == 0 ? sizeof kByteOrderMark - 1 : 0;
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++lineNumber;
        parser.lineNumber = lineNumber;
        if (!parser.Line(line)) {
            const std::string shownName = SystemFormOfPath(fileName);
            const std::string where =
                Printable(shownName, shownName.size()) + ":" + std::to_string(lineNumber) + ": ";
            // A record cut off by a kill or a power cut ends inside a line: the run up to the
            // cut still replays.
            if (end == text.size()) {
                script->cutLine = where + parser.what +
                                  "; the last line has no line feed (a cut record?) and is ignored";
                return true;
            }
            *error = where + parser.what;
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Keys hold until the next change: with changes at ticks 3 and 8, ticks 3 to 7 get the first one's
// keys. The loop catches up over skipped ticks but does not step back, so ticks must be asked for
// in rising order.
uint8_t ScriptCursor::KeysAt(int64_t tick) {
    while (next_ < script_.changes.size() && script_.changes[next_].tick <= tick) {
        keys_ = script_.changes[next_].keys;
        ++next_;
    }
    return keys_;
}

// Writes the names in the order of kKeyNames, a form ParseKeys reads back: 17 gives "up,shift".
// Bits from kKeyCount upwards are left out.
std::string KeysToScriptText(uint8_t keys) {
    if (keys == 0) return "-";
    std::string text;
    for (int i = 0; i < kKeyCount; ++i) {
        if (!(keys & (1u << i))) continue;
        if (!text.empty()) text += ',';
        text += kKeyNames[i];
    }
    return text;
}

const char* KeyName(int index) { return kKeyNames[index]; }

std::string RecorderLine(const std::string& version) {
    // VersionNamedBy finds the version again only if it holds no blank or "#", since the comment
    // must split into exactly two words.
    return std::string("# ") + kProgramName + " " + version + "\n";
}
