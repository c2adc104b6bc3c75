#include "host/settings_text.h"

#include <algorithm>
#include <array>
#include <map>

#include "host/ini_text.h"
#include "host/command_line.h"
#include "host/printable.h"

namespace {

constexpr char kKeys[] = "keys";
constexpr char kPad[] = "pad";
constexpr char kAuto[] = "auto";
constexpr char kSwapName[] = "swap_confirm_back";

// The actions' names in the file, in Action order.
constexpr std::array<const char*, kActionCount> kActionNames = {
    "up", "down", "left", "right", "fire", "back", "pause", "fullscreen", "screenshot", "options"};

constexpr char kHead[] =
    "# ヌイヌイルミポ: the player's own settings, kept between runs.\n"
    "# The game writes this file whenever one of them changes on its options screen (Esc, or a\n"
    "# pad's Start); it may be edited by hand while the game is not running. A line the game\n"
    "# cannot read is named on standard error and given its default, and the file is kept as\n"
    "# settings.ini.bad before a new one is written. The command line wins over this file.\n"
    "# The game's own settings screen (the difficulty, the sound effects) is part of the game and\n"
    "# starts afresh every run: it is not kept here.\n";

const char* YesNo(bool on) { return on ? "yes" : "no"; }

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& words) {
    std::string text;
    for (size_t n = 0; n < words.size(); ++n) {
        if (n > 0) text += n + 1 == words.size() ? " and " : ", ";
        text += words[n];
    }
    return text;
}

// An option's value as the file writes it.
std::string ValueText(const PlayerOptionRow& o, int32_t value) {
    switch (o.form) {
        case OptionForm::kScale: return value == kAutoScale ? kAuto : std::to_string(value);
        case OptionForm::kYesNo: return YesNo(value != 0);
        case OptionForm::kLanguage: return static_cast<Language>(value) == Language::kEnglish ? "en" : "ja";
        case OptionForm::kPercent: return std::to_string(value);
    }
    return "";
}

// The comment's lines, each with a "# " before it.
std::string CommentLines(const char* comment) {
    std::string text = "# ";
    for (const char* c = comment; *c != '\0'; ++c) {
        text += *c;
        if (*c == '\n') text += "# ";
    }
    return text + "\n";
}

std::string OptionsSection(const PlayerSectionRow& section, const PlayerOptions& s) {
    std::string text = "\n[" + std::string(section.name) + "]\n";
    for (const PlayerOptionRow& o : kPlayerOptions) {
        if (o.section != section.section) continue;
        text += CommentLines(o.comment) + o.name + " = " + ValueText(o, o.get(s)) + "\n";
    }
    return text;
}

std::string KeysSection(const Bindings& b) {
    std::string text =
        "\n[" + std::string(kKeys) + "]\n"
        "# Each action's key, by its place on the keyboard, under SDL's name for the key in that\n"
        "# place on a US keyboard (\"Left Shift\", \"Z\", \"Return\"); either Shift, Ctrl or Alt\n"
        "# presses the left one's binding; none for no key. Esc always opens the options screen.\n";
    for (int a = 0; a < kActionCount; ++a) {
        text += std::string(kActionNames[a]) + " = " + KeyFileName(b.keys[a]) + "\n";
    }
    return text;
}

std::string PadSection(const Bindings& b) {
    std::string text =
        "\n[" + std::string(kPad) + "]\n"
        "# Each action's game pad button, by SDL's name for it: a, b, x, y (the south, east, west\n"
        "# and north face buttons), back, guide, start, leftstick, rightstick, leftshoulder,\n"
        "# rightshoulder, dpup, dpdown, dpleft, dpright, misc1, paddle1 to paddle4, touchpad;\n"
        "# none for no button. The left stick always moves as the arrows do.\n";
    for (int a = 0; a < kActionCount; ++a) {
        text += std::string(kActionNames[a]) + " = " + ButtonFileName(b.buttons[a]) + "\n";
    }
    text += "# yes: a and b trade places, for pads whose confirm and back buttons are the other way\n"
            "# round.\n";
    text += std::string(kSwapName) + " = " + YesNo(b.swapConfirmBack) + "\n";
    return text;
}

// Every section's heading, in the file's order.
std::array<const char*, kPlayerSectionCount + 2> SectionNames() {
    std::array<const char*, kPlayerSectionCount + 2> names{};
    for (int n = 0; n < kPlayerSectionCount; ++n) names[n] = kPlayerSections[n].name;
    names[kPlayerSectionCount] = kKeys;
    names[kPlayerSectionCount + 1] = kPad;
    return names;
}

std::string Quoted(const std::string& value) { return "\"" + Printable(value) + "\""; }

int ActionNamed(const std::string& name) {
    for (int a = 0; a < kActionCount; ++a) {
        if (name == kActionNames[a]) return a;
    }
    return -1;
}

bool ReadYesNo(const std::string& value, bool* on) {
    if (value == "yes" || value == "true" || value == "on") {
        *on = true;
        return true;
    }
    if (value == "no" || value == "false" || value == "off") {
        *on = false;
        return true;
    }
    return false;
}

// A whole number of the option's range; a "-" before it where the range goes below 0.
bool ReadWhole(const PlayerOptionRow& o, const std::string& value, int32_t* read) {
    const bool negative = o.range.least < 0 && value.size() > 1 && value[0] == '-';
    const int64_t most = negative ? -int64_t{o.range.least} : int64_t{o.range.most};
    uint64_t n = 0;
    if (!ParseDecimal(negative ? value.substr(1) : value, static_cast<uint64_t>(most), &n)) return false;
    const int64_t whole = negative ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
    if (whole < o.range.least) return false;
    *read = static_cast<int32_t>(whole);
    return true;
}

// An option's value as its form reads it: false for one it does not take.
bool ReadValue(const PlayerOptionRow& o, const std::string& value, int32_t* read) {
    switch (o.form) {
        case OptionForm::kScale:
            if (value != kAuto) return ReadWhole(o, value, read);
            *read = kAutoScale;
            return true;
        case OptionForm::kYesNo: {
            bool on = false;
            if (!ReadYesNo(value, &on)) return false;
            *read = on;
            return true;
        }
        case OptionForm::kLanguage: {
            Language language = Language::kJapanese;
            if (!ParseLanguage(value, &language)) return false;
            *read = static_cast<int32_t>(language);
            return true;
        }
        case OptionForm::kPercent: return ReadWhole(o, value, read);
    }
    return false;
}

// What the form takes, as the message on a bad value says it.
std::string Takes(const PlayerOptionRow& o) {
    const std::string range = std::to_string(o.range.least) + " to " + std::to_string(o.range.most);
    switch (o.form) {
        case OptionForm::kScale: return "auto or a whole number from " + range;
        case OptionForm::kYesNo: return "yes or no";
        case OptionForm::kLanguage: return "ja or en";
        case OptionForm::kPercent: return "a whole number from " + range;
    }
    return "";
}

// Reads the entries one by one into the settings, noting each problem.
struct SettingsReader {
    PlayerOptions settings;
    std::vector<SettingsProblem>* problems;
    std::map<std::string, int> takenLine;           // "section name" -> the last line taken for it
    std::array<int, kActionCount> keyLines{};       // the line that bound each action's key
    std::array<int, kActionCount> buttonLines{};
    bool outcomeSaid = false;                       // the line's problem says what becomes of it

    void Problem(const IniEntry& e, const std::string& what) { problems->push_back({e.line, Where(e) + ": " + what}); }
    // A line that names no setting: nothing else becomes of it.
    void Ignored(const IniEntry& e, const std::string& what) {
        Problem(e, what + "; the line is ignored");
        outcomeSaid = true;
    }

    // The setting a line gives, as a message shows it: its section and name from outside, shown
    // safely.
    static std::string Where(const IniEntry& e) {
        const std::string name = Printable(e.name);
        return e.section.empty() ? name : "[" + Printable(e.section) + "] " + name;
    }

    void Option(const IniEntry& e, const PlayerOptionRow& o) {
        int32_t value = 0;
        if (ReadValue(o, e.value, &value)) {
            o.set(&settings, value);
        } else {
            Problem(e, Quoted(e.value) + " is not " + Takes(o));
        }
    }

    void InSection(const IniEntry& e, const PlayerSectionRow& section) {
        std::vector<std::string> names;
        for (const PlayerOptionRow& o : kPlayerOptions) {
            if (o.section != section.section) continue;
            if (e.name == o.name) return Option(e, o);
            names.push_back(o.name);
        }
        Ignored(e, "no such setting (" + std::string(section.has) + " " + Listed(names) + ")");
    }

    // Binds a key or button given by the text, unless an earlier line of the text bound it.
    // One that is only a default gives way, taking the action's old one in exchange.
    template <typename Bind>
    void BindOnce(const IniEntry& e, int action, const std::array<int32_t, kActionCount>& bound,
                  std::array<int, kActionCount>* lines, int32_t value, int32_t none, Bind bind) {
        for (int other = 0; other < kActionCount; ++other) {
            if (other == action || value == none || bound[other] != value || (*lines)[other] == 0) continue;
            Problem(e, Quoted(e.value) + " is bound to " + kActionNames[other] + " already, on line " +
                           std::to_string((*lines)[other]));
            return;
        }
        if (!bind(value)) return;
        (*lines)[action] = e.line;
    }

    void Key(const IniEntry& e, int action) {
        int32_t key = kNoKey;
        if (!KeyFromFileName(e.value, &key)) {
            return Problem(e, Quoted(e.value) + " is no key's name (the names are SDL's, such as "
                              "\"Left Shift\", \"Z\" or \"Return\")");
        }
        BindOnce(e, action, settings.bindings.keys, &keyLines, key, kNoKey, [&](int32_t k) {
            if (k == kNoKey) {
                settings.bindings.keys[action] = kNoKey;
                return true;
            }
            if (BindKey(&settings.bindings, static_cast<Action>(action), k)) return true;
            Problem(e, "Escape opens the options screen and is bound to nothing else");
            // The action keeps its key: a later line cannot take it away in an exchange.
            keyLines[action] = e.line;
            return false;
        });
    }

    void Button(const IniEntry& e, int action) {
        int32_t button = kNoButton;
        if (!ButtonFromFileName(e.value, &button)) {
            return Problem(e, Quoted(e.value) + " is no button's name (a, b, x, y, back, start, "
                              "dpup, ... or none)");
        }
        BindOnce(e, action, settings.bindings.buttons, &buttonLines, button, kNoButton, [&](int32_t b) {
            if (b == kNoButton) {
                settings.bindings.buttons[action] = kNoButton;
            } else {
                BindButton(&settings.bindings, static_cast<Action>(action), b);
            }
            return true;
        });
    }

    void Binding(const IniEntry& e) {
        const bool pad = e.section == kPad;
        if (pad && e.name == kSwapName) {
            if (!ReadYesNo(e.value, &settings.bindings.swapConfirmBack)) {
                Problem(e, Quoted(e.value) + " is not yes or no");
            }
            return;
        }
        const int action = ActionNamed(e.name);
        if (action < 0) {
            return Ignored(e, "no such action (up, down, left, right, fire, back, pause, "
                              "fullscreen, screenshot, options" + std::string(pad ? ", or swap_confirm_back)" : ")"));
        }
        if (pad) {
            Button(e, action);
        } else {
            Key(e, action);
        }
    }

    void Take(const IniEntry& e) {
        for (const PlayerSectionRow& section : kPlayerSections) {
            if (e.section == section.name) return InSection(e, section);
        }
        if (e.section == kKeys || e.section == kPad) return Binding(e);
        std::vector<std::string> sections;
        for (const char* name : SectionNames()) sections.push_back("[" + std::string(name) + "]");
        Ignored(e, "no such setting (the sections are " + Listed(sections) + ")");
    }

    // Takes the line, and says what the game plays with when it cannot: an earlier line's value,
    // else the default. A setting given again takes the later line's value, as ini files go.
    void Entry(const IniEntry& e) {
        const size_t before = problems->size();
        outcomeSaid = false;
        Take(e);
        const std::string key = e.section + " " + e.name;
        const auto earlier = takenLine.find(key);
        if (problems->size() > before) {
            if (outcomeSaid) return;
            (*problems)[before].what += earlier == takenLine.end()
                                            ? "; the default is used"
                                            : "; line " + std::to_string(earlier->second) + "'s value stands";
            return;
        }
        if (earlier != takenLine.end()) {
            Problem(e, "set again (also on line " + std::to_string(earlier->second) + "); this later line's value is used");
        }
        takenLine[key] = e.line;
    }
};

}  // namespace

std::string SettingsText(const PlayerOptions& s) {
    std::string text = kHead;
    for (const PlayerSectionRow& section : kPlayerSections) text += OptionsSection(section, s);
    text += KeysSection(s.bindings);
    text += PadSection(s.bindings);
    return text;
}

PlayerOptions ParseSettingsText(const std::string& text, std::vector<SettingsProblem>* problems) {
    const IniText ini = ParseIniText(text);
    problems->clear();
    for (const IniProblem& p : ini.problems) problems->push_back({p.line, p.what + "; the line is ignored"});
    SettingsReader reader{PlayerOptions{}, problems, {}, {}, {}};
    for (const IniEntry& e : ini.entries) reader.Entry(e);
    std::stable_sort(problems->begin(), problems->end(),
                     [](const SettingsProblem& a, const SettingsProblem& b) { return a.line < b.line; });
    return reader.settings;
}

bool HasSettingsSection(const std::string& text) {
    for (const IniEntry& e : ParseIniText(text).entries) {
        for (const char* section : SectionNames()) {
            if (e.section == section) return true;
        }
    }
    return false;
}
