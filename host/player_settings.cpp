#include "host/player_settings.h"

#include <algorithm>
#include <array>
#include <map>

#include "host/ini_text.h"
#include "host/options.h"
#include "host/printable.h"

namespace {

constexpr char kWindow[] = "window";
constexpr char kTexts[] = "texts";
constexpr char kSound[] = "sound";
constexpr char kKeys[] = "keys";
constexpr char kPad[] = "pad";
constexpr char kAuto[] = "auto";
constexpr char kSwapName[] = "swap_confirm_back";

// The actions' names in the file, in Action order.
constexpr std::array<const char*, kActionCount> kActionNames = {
    "up", "down", "left", "right", "fire", "back", "pause", "fullscreen", "screenshot", "options"};

// Each line here starts with # so that the reader passes over it, and a line added to this text
// needs the same.
constexpr char kHead[] =
    "# ヌイヌイルミポ: the player's own settings, kept between runs.\n"
    "# The game writes this file whenever one of them changes on its options screen (Esc, or a\n"
    "# pad's Start); it may be edited by hand while the game is not running. A line the game\n"
    "# cannot read is named on standard error and given its default, and the file is kept as\n"
    "# settings.ini.bad before a new one is written. The command line wins over this file.\n"
    "# The game's own settings screen (the difficulty, the sound effects) is part of the game and\n"
    "# starts afresh every run: it is not kept here.\n";

const char* YesNo(bool on) { return on ? "yes" : "no"; }

// kAutoScale is 0, and Window() refuses the number 0, so auto must be written as a word for the
// text to read back.
std::string ScaleText(int32_t scale) { return scale == kAutoScale ? kAuto : std::to_string(scale); }

std::string KeysSection(const Bindings& b) {
    std::string text =
        "\n[" + std::string(kKeys) + "]\n"
        "# Each action's key, by its place on the keyboard, under SDL's name for the key in that\n"
        "# place on a US keyboard (\"Left Shift\", \"Z\", \"Return\"); either Shift, Ctrl or Alt\n"
        "# presses the left one's binding; none for no key. Esc always opens the options screen.\n";
    for (int a = 0; a < kActionCount; ++a) {
        // An action added to kActionCount without a name in kActionNames would leave a null
        // pointer at the end of that array, which std::string cannot take.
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
    // Written under [pad] because Binding() knows this name only there; under [keys] it is refused
    // as no such action.
    text += std::string(kSwapName) + " = " + YesNo(b.swapConfirmBack) + "\n";
    return text;
}

// Printable's default limit applies, so a plain value of 40 letters shows its first 32 and then
// "…", between the quotes.
std::string Quoted(const std::string& value) { return "\"" + Printable(value) + "\""; }

// The index found doubles as the Action's value, which Key() and Button() cast it to; -1 stands
// for an unknown name.
int ActionNamed(const std::string& name) {
    for (int a = 0; a < kActionCount; ++a) {
        if (name == kActionNames[a]) return a;
    }
    return -1;
}

// Leaves *on alone when the word is unknown, so callers can pass the setting itself and its
// default survives a bad line. The match is exact: "Yes" is refused.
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

// Reads the entries one by one into the settings, noting each problem.
struct SettingsReader {
    PlayerSettings settings;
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

    void Window(const IniEntry& e) {
        if (e.name == "scale") {
            uint64_t n = 0;
            if (e.value == kAuto) {
                settings.scale = kAutoScale;
            } else if (ParseDecimal(e.value, kLargestScale, &n) && n >= 1) {
                settings.scale = static_cast<int32_t>(n);
            } else {
                Problem(e, Quoted(e.value) + " is not auto or a whole number from 1 to 8");
            }
        } else if (e.name == "fullscreen") {
            if (!ReadYesNo(e.value, &settings.fullscreen)) Problem(e, Quoted(e.value) + " is not yes or no");
        } else {
            Ignored(e, "no such setting (the window has scale and fullscreen)");
        }
    }

    void Texts(const IniEntry& e) {
        if (e.name != "language") return Ignored(e, "no such setting (the texts have language)");
        if (!ParseLanguage(e.value, &settings.language)) Problem(e, Quoted(e.value) + " is not ja or en");
    }

    void Sound(const IniEntry& e) {
        if (e.name != "volume") return Ignored(e, "no such setting (the sound has volume)");
        uint64_t n = 0;
        if (ParseDecimal(e.value, kFullVolume, &n)) {
            settings.volume = static_cast<int32_t>(n);
        } else {
            Problem(e, Quoted(e.value) + " is not a whole number from 0 to 100");
        }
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
        // A refused value leaves the action's line at 0, so what the action still holds counts as
        // a default and can give way to a later line.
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
        // Neither branch refuses a button, so the line is noted whenever BindOnce gets as far as
        // binding.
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
        if (e.section == kWindow) return Window(e);
        if (e.section == kTexts) return Texts(e);
        if (e.section == kSound) return Sound(e);
        if (e.section == kKeys || e.section == kPad) return Binding(e);
        Ignored(e, "no such setting (the sections are [window], [texts], [sound], [keys] and [pad])");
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

// Every setting is written, defaults included, so the text does not show which ones the player
// changed.
std::string SettingsText(const PlayerSettings& s) {
    std::string text = kHead;
    text += "\n[" + std::string(kWindow) + "]\n"
            "# The window's size as a whole multiple of 640 x 480, 1 to 8, or auto: the largest of\n"
            "# 1 and 2 that fits the desktop.\n"
            "scale = " + ScaleText(s.scale) + "\n"
            "# yes: the game starts in fullscreen.\n"
            "fullscreen = " + YesNo(s.fullscreen) + "\n";
    text += "\n[" + std::string(kTexts) + "]\n"
            "# The language of the texts on the screen: ja, Japanese, or en, English.\n"
            "language = " + std::string(s.language == Language::kEnglish ? "en" : "ja") + "\n";
    text += "\n[" + std::string(kSound) + "]\n"
            "# The volume of the sound effects, in per cent: 0 to 100.\n"
            "volume = " + std::to_string(s.volume) + "\n";
    text += KeysSection(s.bindings);
    text += PadSection(s.bindings);
    return text;
}

PlayerSettings ParseSettingsText(const std::string& text, std::vector<SettingsProblem>* problems) {
    const IniText ini = ParseIniText(text);
    problems->clear();
    for (const IniProblem& p : ini.problems) problems->push_back({p.line, p.what + "; the line is ignored"});
    SettingsReader reader{PlayerSettings{}, problems, {}, {}, {}};
    for (const IniEntry& e : ini.entries) reader.Entry(e);
    std::stable_sort(problems->begin(), problems->end(),
                     [](const SettingsProblem& a, const SettingsProblem& b) { return a.line < b.line; });
    return reader.settings;
}

// Only entries count: a bare [window] heading with nothing under it gives false, while an unknown
// name or a bad value under [window] gives true.
bool HasSettingsSection(const std::string& text) {
    for (const IniEntry& e : ParseIniText(text).entries) {
        for (const char* section : {kWindow, kTexts, kSound, kKeys, kPad}) {
            if (e.section == section) return true;
        }
    }
    return false;
}
