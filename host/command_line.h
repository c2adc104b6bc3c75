#pragma once
// The command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "presentation/texts.h"

struct ScreenshotRequest {
    int64_t tick;
    std::string path;
};

struct CommandLine {
    std::string dataDir;        // --data; empty = look for the pictures
    int32_t fps = 30;           // --fps, 1 to 240
    int32_t scale = 0;          // --scale, 1 to 8; 0 = the largest that fits the desktop
    bool fullscreen = false;
    std::optional<uint64_t> seed;
    bool headless = false;
    int64_t frames = 0;         // --frames; 0 = no limit
    std::string inputPath;      // --input, or the file of --verify
    bool verify = false;        // --verify: play inputPath headless and check its claims
    std::string recordPath;
    std::string tracePath;      // "-" = standard output
    std::vector<ScreenshotRequest> screenshots;
    bool autopilot = false;     // the game plays itself...
    int32_t autopilotDifficulty = -1;  // ...at this difficulty (0 to 2), or at the one set
    Language language = Language::kJapanese;  // --lang ja|en: the texts on the screen
    bool languageGiven = false;                // ...when given, over the player's settings
    std::string configPath;     // --config: the player's settings in this file
    bool noConfig = false;      // --no-config: no settings read or written
    bool help = false;
    bool version = false;
    std::string watchPath;      // the one argument that is no option: a run to watch again
};

// Parses argv[1..]. On a bad command line returns false with a one-line message naming the
// option in error.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine* options, std::string* error);

// The text of --help.
const char* HelpText();

// Parses a whole decimal number in [min, max]; false for anything else (signs, spaces, junk).
bool ParseDecimal(const std::string& text, uint64_t max, uint64_t* value);
