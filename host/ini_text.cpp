/*
 * Turns ini text into entries and problems in one pass. ParseIniText cuts the text at line feeds
 * and hands each numbered line to a Reader, which skips blanks and comments and remembers the
 * latest section for the entries that follow. A bad line is recorded and passed over, so the rest
 * is still read.
 */
#include "host/ini_text.h"

#include <utility>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    // Without this, text of blanks alone would make substr start at npos and throw.
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool IsComment(std::string_view line) { return line.front() == '#' || line.front() == ';'; }

struct Reader {
    IniText result;
    std::string section;

    void Problem(int line, std::string what) { result.problems.push_back({line, std::move(what)}); }

    void Heading(int number, std::string_view line) {
        // A lone "[" fails the test for "]", so size() - 2 cannot wrap below zero.
        const std::string_view name =
            line.back() == ']' ? Trimmed(line.substr(1, line.size() - 2)) : std::string_view{};
        if (name.empty()) {
            Problem(number, "a section heading is written [name]");
            return;
        }
        section = std::string(name);
    }

    void Entry(int number, std::string_view line) {
        // The first "=" splits the line: "a = b=c" gives the name "a" and the value "b=c". An
        // empty value is accepted.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            Problem(number, "the line is neither \"name = value\", a [section] nor a comment");
            return;
        }
        const std::string_view name = Trimmed(line.substr(0, equals));
        if (name.empty()) {
            Problem(number, "the line has no name before its \"=\"");
            return;
        }
        result.entries.push_back(
            {number, section, std::string(name), std::string(Trimmed(line.substr(equals + 1)))});
    }

    void Line(int number, std::string_view raw) {
        // A carriage return is not among kBlanks, so Trimmed would leave it on the value.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (raw.find('\0') != std::string_view::npos) {
            Problem(number, "the line holds a zero byte");
            return;
        }
        const std::string_view line = Trimmed(raw);
        if (line.empty() || IsComment(line)) return;
        if (line.front() == '[') {
            Heading(number, line);
        } else {
            Entry(number, line);
        }
    }
};

}  // namespace

IniText ParseIniText(std::string_view text) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    Reader reader;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        reader.Line(++number, text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return std::move(reader.result);
}
