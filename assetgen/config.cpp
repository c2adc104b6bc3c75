/*
 * Reads the "name value" text files into a map and hands the values out by key. Load fills the map
 * in one pass and checks only that each entry has a value. Number and Colour fetch their text
 * through Text, which reports a missing key, and parse it on each call, so a badly written number
 * or colour shows up only when it is asked for.
 */
#include "config.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

std::string Trim(const std::string& s) {
    const char* blanks = " \t\r\n";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    const size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

DataFile DataFile::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    DataFile file;
    file.path_ = path;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#') continue;
        // The first blank ends the key and the trimmed rest is the value, so values may contain
        // spaces. '#' marks a comment only at the start of a line, which lets "ink #102030" keep
        // its colour. A repeated key replaces the earlier value.
        const size_t gap = text.find_first_of(" \t");
        if (gap == std::string::npos) {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": entry without value");
        }
        file.values_[text.substr(0, gap)] = Trim(text.substr(gap));
    }
    return file;
}

bool DataFile::Has(const std::string& key) const { return values_.count(key) != 0; }

const std::string& DataFile::Text(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) throw std::runtime_error(path_ + ": missing entry '" + key + "'");
    return it->second;
}

double DataFile::Number(const std::string& key) const {
    const std::string& text = Text(key);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Fails both when nothing was parsed and when characters are left over, as in "12px".
    if (end == text.c_str() || *end != '\0') {
        throw std::runtime_error(path_ + ": '" + key + "' is not a number: " + text);
    }
    return value;
}

Rgb DataFile::Colour(const std::string& key) const {
    const std::string& text = Text(key);
    int digits[6] = {};
    // The length test comes first so that text[1 + i] stays in range; the loop stops at the first
    // bad digit.
    bool ok = text.size() == 7 && text[0] == '#';
    for (int i = 0; ok && i < 6; ++i) {
        digits[i] = HexDigit(text[1 + i]);
        ok = digits[i] >= 0;
    }
    if (!ok) throw std::runtime_error(path_ + ": '" + key + "' is not a #RRGGBB colour: " + text);
    // For "#FF8000" the channels are 255, 128 and 0, giving 1.0, about 0.502 and 0.0.
    const auto channel = [&](int i) { return (digits[i] * 16 + digits[i + 1]) / 255.0; };
    return Rgb{channel(0), channel(2), channel(4)};
}
