#pragma once
// The text of an ini file, as the player's settings are kept: "[section]" headings and
// "name = value" lines; a line whose first character (after blanks) is '#' or ';' is a comment,
// and so nothing after a value is one (a value may be "#" or ";", the names of keys). Blanks
// around names and values are dropped; a UTF-8 byte-order mark at the start and a carriage
// return before each line feed are ignored.

#include <string>
#include <string_view>
#include <vector>

struct IniEntry {
    int line = 0;  // from 1
    std::string section;  // "" before the first heading
    std::string name;
    std::string value;
};

struct IniProblem {
    int line = 0;
    std::string what;
};

struct IniText {
    std::vector<IniEntry> entries;
    std::vector<IniProblem> problems;  // each line that is none of the above, in order
};

IniText ParseIniText(std::string_view text);
