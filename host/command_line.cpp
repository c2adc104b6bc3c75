#include "host/command_line.h"

#include <cstring>
#include <map>

#include "host/printable.h"
#include "platform/files.h"

namespace {

constexpr uint64_t kMaxFps = 240;
constexpr uint64_t kMaxScale = 8;
constexpr uint64_t kMaxTick = INT32_MAX;
constexpr uint64_t kMaxSeed = UINT64_MAX;

// Only the digits 0 to 9, at least one.
bool IsDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

struct Parser {
    int argc;
    const char* const* argv;
    int index;
    CommandLine* options;
    std::string* error;
    // The options that take a value, with the value each was given: each may be given once.
    std::map<std::string, std::string> given;

    bool Fail(const std::string& message) {
        *error = message;
        return false;
    }

    // The value of an option: the text after '=' or the next argument. A next argument that
    // starts with "--" is taken for a forgotten value followed by the next option.
    bool Value(const std::string& name, const char* inlineValue, std::string* value) {
        if (inlineValue) {
            *value = inlineValue;
            return Once(name, *value);
        }
        if (index + 1 >= argc) return Fail(name + ": needs a value");
        const std::string next = argv[index + 1];
        if (next.rfind("--", 0) == 0) {
            return Fail(name + ": needs a value, not the option \"" + Printable(next) +
                        "\" (a value that starts with -- is written " + name + "=VALUE)");
        }
        *value = next;
        ++index;
        return Once(name, *value);
    }

    // A second value for an option would silently replace the first: refused, naming both.
    bool Once(const std::string& name, const std::string& value) {
        if (name == "--screenshot") return true;  // may be repeated, once a tick
        const auto [earlier, first] = given.emplace(name, value);
        if (first) return true;
        return Fail(name + ": given twice (\"" + Printable(earlier->second) + "\" and \"" +
                    Printable(value) + "\"); give it once");
    }

    // A file or folder name, which cannot be empty.
    bool Path(const std::string& name, const char* inlineValue, std::string* path) {
        if (!Value(name, inlineValue, path)) return false;
        if (path->empty()) return Fail(name + ": the name is empty");
        return true;
    }

    bool Number(const std::string& name, const char* inlineValue, uint64_t min, uint64_t max,
                uint64_t* number) {
        std::string text;
        if (!Value(name, inlineValue, &text)) return false;
        const std::string range = std::to_string(min) + " to " + std::to_string(max);
        if (!IsDigits(text)) {
            return Fail(name + ": \"" + Printable(text) + "\" is not a whole number (" + range + ")");
        }
        if (!ParseDecimal(text, max, number) || *number < min) {
            return Fail(name + ": " + Printable(text) + " is out of range: from " + range);
        }
        return true;
    }

    bool Screenshot(const char* inlineValue) {
        std::string text;
        if (!Value("--screenshot", inlineValue, &text)) return false;
        const size_t colon = text.find(':');
        uint64_t tick = 0;
        if (colon == std::string::npos || colon + 1 == text.size() ||
            !ParseDecimal(text.substr(0, colon), kMaxTick, &tick) || tick == 0) {
            return Fail("--screenshot: \"" + Printable(text) + "\" is not TICK:FILE with a tick from 1");
        }
        for (const ScreenshotRequest& s : options->screenshots) {
            if (s.tick != static_cast<int64_t>(tick)) continue;
            return Fail("--screenshot: tick " + std::to_string(tick) + " given twice (\"" +
                        Printable(s.path) + "\" and \"" + Printable(text.substr(colon + 1)) +
                        "\"); one picture a tick");
        }
        options->screenshots.push_back({static_cast<int64_t>(tick), text.substr(colon + 1)});
        return true;
    }

    // --autopilot, or --autopilot=easy|normal|hard.
    bool Autopilot(const char* inlineValue) {
        if (!Once("--autopilot", inlineValue ? inlineValue : "")) return false;
        options->autopilot = true;
        if (!inlineValue) return true;
        const std::string value = inlineValue;
        const char* const names[] = {"easy", "normal", "hard"};
        for (int32_t d = 0; d < 3; ++d) {
            if (value == names[d]) {
                options->autopilotDifficulty = d;
                return true;
            }
        }
        return Fail("--autopilot: \"" + Printable(value) + "\" is not easy, normal or hard");
    }

    // --verify FILE: the file is played as an input script, headless, reading no settings.
    bool Verify(const char* inlineValue) {
        std::string path;
        if (!Path("--verify", inlineValue, &path)) return false;
        options->verify = true;
        options->inputPath = path;
        options->headless = true;
        return true;
    }

    // What --verify decides itself: the keys, the seed, the end and the settings.
    bool VerifyAlone() {
        const char* const theirs[] = {"--input", "--seed", "--frames", "--record", "--autopilot", "--config"};
        for (const char* name : theirs) {
            if (given.count(name)) {
                return Fail(std::string("--verify: cannot be used with ") + name +
                            "; the file verified gives the keys and the seed, and the run ends with its games");
            }
        }
        options->noConfig = true;
        return true;
    }

    // A run to watch again: one argument, naming something that is there (a word that names no
    // file is a mistyped command line).
    bool Watch(const std::string& arg) {
        if (!options->watchPath.empty() || UnreadableFileReason(arg) == "file not found") {
            return Fail(Printable(arg) + ": unexpected argument (see --help)");
        }
        options->watchPath = arg;
        return true;
    }

    // The run watched gives the keys and the seed, and it is watched in a window.
    bool WatchAlone() {
        const std::string watched = Printable(options->watchPath);
        const CommandLine& o = *options;
        const struct {
            bool given;
            const char* name;
        } theirs[] = {{!o.inputPath.empty() && !o.verify, "--input"}, {o.verify, "--verify"},
                      {o.seed.has_value(), "--seed"}, {o.frames != 0, "--frames"},
                      {!o.recordPath.empty(), "--record"}, {!o.tracePath.empty(), "--trace"},
                      {!o.screenshots.empty(), "--screenshot"}, {o.autopilot, "--autopilot"}};
        for (const auto& option : theirs) {
            if (option.given) {
                return Fail(std::string(option.name) + ": cannot be used with a run to watch (" + watched +
                            "); the run gives the keys and the seed, and nothing is written of it");
            }
        }
        if (o.headless) {
            return Fail("--headless: a run is watched in a window; play " + watched +
                        " headless with --verify " + watched + ", or --input " + watched + " --frames N");
        }
        return true;
    }

    // --lang ja|en.
    bool Lang(const char* inlineValue) {
        std::string value;
        if (!Value("--lang", inlineValue, &value)) return false;
        if (ParseLanguage(value, &options->language)) {
            options->languageGiven = true;
            return true;
        }
        return Fail("--lang: \"" + Printable(value) + "\" is not ja or en");
    }

    bool Option(const std::string& name, const char* inlineValue) {
        uint64_t n = 0;
        if (name == "--data") return Path(name, inlineValue, &options->dataDir);
        if (name == "--input") return Path(name, inlineValue, &options->inputPath);
        if (name == "--verify") return Verify(inlineValue);
        if (name == "--record") return Path(name, inlineValue, &options->recordPath);
        if (name == "--trace") return Path(name, inlineValue, &options->tracePath);
        if (name == "--screenshot") return Screenshot(inlineValue);
        if (name == "--autopilot") return Autopilot(inlineValue);
        if (name == "--lang") return Lang(inlineValue);
        if (name == "--config") return Path(name, inlineValue, &options->configPath);
        if (name == "--fps") {
            if (!Number(name, inlineValue, 1, kMaxFps, &n)) return false;
            options->fps = static_cast<int32_t>(n);
            return true;
        }
        if (name == "--scale") {
            if (!Number(name, inlineValue, 1, kMaxScale, &n)) return false;
            options->scale = static_cast<int32_t>(n);
            return true;
        }
        if (name == "--frames") {
            if (!Number(name, inlineValue, 1, kMaxTick, &n)) return false;
            options->frames = static_cast<int64_t>(n);
            return true;
        }
        if (name == "--seed") {
            if (!Number(name, inlineValue, 0, kMaxSeed, &n)) return false;
            options->seed = n;
            return true;
        }
        return Flag(name, inlineValue);
    }

    bool Flag(const std::string& name, const char* inlineValue) {
        bool* flag = nullptr;
        if (name == "--fullscreen") flag = &options->fullscreen;
        if (name == "--headless") flag = &options->headless;
        if (name == "--help" || name == "-h") flag = &options->help;
        if (name == "--version") flag = &options->version;
        if (name == "--no-config") flag = &options->noConfig;
        if (!flag) return Fail(Printable(name) + ": unknown option (see --help)");
        if (inlineValue) return Fail(name + ": takes no value");
        *flag = true;
        return true;
    }

    bool Run() {
        for (index = 1; index < argc; ++index) {
            const std::string arg = argv[index];
            if (arg.rfind("-", 0) != 0) {
                if (!Watch(arg)) return false;
                continue;
            }
            const size_t eq = arg.find('=');
            const std::string name = arg.substr(0, eq);
            const char* inlineValue = eq == std::string::npos ? nullptr : argv[index] + eq + 1;
            if (!Option(name, inlineValue)) return false;
        }
        if (options->help || options->version) return true;
        if (!options->watchPath.empty()) return WatchAlone();
        if (options->verify) return VerifyAlone();
        if (options->autopilot && !options->inputPath.empty()) {
            return Fail("--autopilot: cannot be used with --input; the keys come from one of them");
        }
        if (options->noConfig && !options->configPath.empty()) {
            return Fail("--no-config: cannot be used with --config; settings are read from a file or from none");
        }
        if (options->headless && options->frames == 0) {
            return Fail("--headless: needs --frames N, or the run would never end");
        }
        return ScreenshotsWithinFrames();
    }

    bool ScreenshotsWithinFrames() {
        if (options->frames == 0) return true;
        for (const ScreenshotRequest& s : options->screenshots) {
            if (s.tick > options->frames) {
                return Fail("--screenshot: tick " + std::to_string(s.tick) + " comes after --frames " +
                            std::to_string(options->frames) + ", so it would never be taken");
            }
        }
        return true;
    }
};

}  // namespace

bool ParseDecimal(const std::string& text, uint64_t max, uint64_t* value) {
    if (text.empty()) return false;
    uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (digit > max || n > (max - digit) / 10) return false;
        n = n * 10 + digit;
    }
    *value = n;
    return true;
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine* options, std::string* error) {
    Parser parser{argc, argv, 0, options, error, {}};
    return parser.Run();
}

const char* HelpText() {
    return
        "Usage: nuinui [options] [FILE.run]\n"
        "ヌイヌイルミポ: the angel ルミポ flies over the sea and shoots hearts that turn enemies\n"
        "into lovers.\n"
        "\n"
        "Options (a value may also follow '=', as it must when it starts with --):\n"
        "  --data DIR          folder holding the pictures and sounds (default: the assets\n"
        "                      folder next to the program, then the installed data folder,\n"
        "                      then the current folder)\n"
        "  --fps N             ticks per second in a window, 1 to 240 (default 30)\n"
        "  --scale N           window size as a multiple of 640 x 480, 1 to 8, lowered to\n"
        "                      what fits the desktop (default the largest that fits)\n"
        "  --fullscreen        start in fullscreen (F11 or Alt+Enter toggles)\n"
        "  --seed N            seed the random numbers with N (0 to 2^64-1)\n"
        "  --headless          no window, no sound, no pacing; needs --frames\n"
        "  --frames N          end the program after tick N\n"
        "  --input FILE        take the keys from an input script\n"
        "  --verify FILE       play a run or record headless, print its games (difficulty,\n"
        "                      result, score, ticks) and check the claims it makes of them\n"
        "  --record FILE       write the keys of every tick, with the seed, as an input script\n"
        "                      (each change as it happens)\n"
        "  --trace FILE        write one JSON line per tick ('-' = standard output)\n"
        "  --screenshot N:FILE save the picture of tick N as a PNG file (may be repeated;\n"
        "                      '-' = standard output)\n"
        "  --autopilot[=LEVEL] the game plays itself, at difficulty easy, normal or hard\n"
        "                      when given (with --record, writes an ordinary replay)\n"
        "  --lang ja|en        the language of the texts on the screen: ja, Japanese\n"
        "                      (default), or en, English\n"
        "  --config FILE       keep the player's settings (window, language, volume, keys\n"
        "                      and pad buttons) in FILE instead of the settings folder's\n"
        "                      settings.ini\n"
        "  --no-config         read and write no settings file; runs with --headless,\n"
        "                      --input, --autopilot or CI set read none unless --config\n"
        "                      is given\n"
        "  --help, --version   print and end\n"
        "Each option is given once (--screenshot once a tick). No output (--trace, --record,\n"
        "--screenshot) may be the input script, a file the game reads or another output.\n"
        "\n"
        "Keys: arrows move, Shift chooses and fires, Ctrl goes back (and quits on the title),\n"
        "P pauses, F11 or Alt+Enter toggles fullscreen, F12 saves a screenshot, Esc opens the\n"
        "options (window, language, volume, keys and pad buttons). The command line wins over\n"
        "the settings file.\n"
        "\n"
        "A run (FILE.run, as every game is kept, or a file dropped onto the window) is watched\n"
        "again in the window: Space or P plays and pauses, 1 to 4 (or + and -) choose 1x, 2x,\n"
        "4x or 8x, . or Right (paused) goes one tick on, Left and Right go 5 s back and on,\n"
        "Home and End go to its start and end, a click on the bar's track goes there, Esc\n"
        "leaves (and ends the program when the run was named on the command line).\n"
        "\n"
        "Exit status: 0 normal end; 1 a picture, a sound, the font or the display could not be\n"
        "opened; 2 a bad command line or input script; 3 an output (--trace, --record,\n"
        "--screenshot or standard output) could not be written whole, or another run is\n"
        "writing it (the message names it; what was written up to then stays). A run that\n"
        "ends before its first tick leaves every file as it was.\n";
}
