#pragma once
// The plain data files kept in recipes/ (palette, sound recipes, title text): one "name value"
// entry a line, lines starting with '#' are comments. Art tweaks happen there, not in code.

#include <map>
#include <string>
#include <utility>

struct Rgb {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

class DataFile {
public:
    // Reads the file; throws std::runtime_error naming the file and line on a malformed entry.
    static DataFile Load(const std::string& path);

    bool Has(const std::string& key) const;
    // Each accessor throws std::runtime_error naming the file when the key is missing or its
    // value does not read as the asked kind.
    const std::string& Text(const std::string& key) const;
    double Number(const std::string& key) const;
    Rgb Colour(const std::string& key) const;

private:
    std::string path_;
    std::map<std::string, std::string> values_;
};

// The art palette: every colour the drawings use, by name.
class Palette {
public:
    explicit Palette(DataFile file) : file_(std::move(file)) {}
    Rgb operator()(const std::string& name) const { return file_.Colour(name); }

private:
    DataFile file_;
};
