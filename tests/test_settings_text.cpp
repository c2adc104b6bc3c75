// The player's settings as text: what the game writes reads back as the same settings, and
// every line it cannot take is named with its number while the rest is kept.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/ini_text.h"
#include "host/settings_text.h"

namespace {

int Index(Action a) { return static_cast<int>(a); }

TEST(IniText, SectionsEntriesAndCommentsLineByLine) {
    const IniText ini = ParseIniText(
        "\xEF\xBB\xBF# a comment\r\n"
        "top = 1\n"
        "  [ window ]  \n"
        "\tscale =  2 \r\n"
        "; another comment\n"
        "empty =\n"
        "[keys]\n"
        "fire = #\n"
        "back = ;\n"
        "pause = = \n"
        "odd line\n"
        "= value\n"
        "[]\n"
        "[unclosed\n"
        "last = x");
    ASSERT_EQ(ini.entries.size(), 7u);
    const struct {
        int line;
        const char* section;
        const char* name;
        const char* value;
    } expected[] = {{2, "", "top", "1"},        {4, "window", "scale", "2"},
                    {6, "window", "empty", ""}, {8, "keys", "fire", "#"},
                    {9, "keys", "back", ";"},   {10, "keys", "pause", "="},
                    {15, "keys", "last", "x"}};
    for (size_t n = 0; n < 7; ++n) {
        EXPECT_EQ(ini.entries[n].line, expected[n].line);
        EXPECT_EQ(ini.entries[n].section, expected[n].section);
        EXPECT_EQ(ini.entries[n].name, expected[n].name);
        EXPECT_EQ(ini.entries[n].value, expected[n].value);
    }
    ASSERT_EQ(ini.problems.size(), 4u);
    EXPECT_EQ(ini.problems[0].line, 11);
    EXPECT_EQ(ini.problems[1].line, 12);
    EXPECT_EQ(ini.problems[2].line, 13);
    EXPECT_EQ(ini.problems[3].line, 14);
    EXPECT_EQ(ini.problems[0].what, "the line is neither \"name = value\", a [section] nor a comment");
    EXPECT_EQ(ParseIniText("after = heading\n[ok]\nlast = x").entries.back().section, "ok");
    EXPECT_EQ(ParseIniText(std::string("a = 1\nb \0= 2\n", 13)).problems.at(0).line, 2);
}

PlayerOptions Changed() {
    PlayerOptions s;
    s.scale = 3;
    s.fullscreen = true;
    s.language = Language::kEnglish;
    s.volume = 40;
    BindKey(&s.bindings, Action::kFire, SDL_SCANCODE_Z);
    BindKey(&s.bindings, Action::kBack, SDL_SCANCODE_RETURN2);  // written by its number
    BindKey(&s.bindings, Action::kPause, SDL_SCANCODE_SEMICOLON);
    s.bindings.keys[Index(Action::kScreenshot)] = kNoKey;
    BindButton(&s.bindings, Action::kFire, SDL_CONTROLLER_BUTTON_X);
    BindButton(&s.bindings, Action::kPause, SDL_CONTROLLER_BUTTON_Y);
    s.bindings.swapConfirmBack = true;
    return s;
}

TEST(SettingsFileText, WhatIsWrittenReadsBackTheSame) {
    for (const PlayerOptions& s : {PlayerOptions{}, Changed()}) {
        const std::string text = SettingsText(s);
        std::vector<SettingsProblem> problems;
        EXPECT_EQ(ParseSettingsText(text, &problems), s) << text;
        EXPECT_TRUE(problems.empty()) << problems.at(0).line << ": " << problems.at(0).what;
        EXPECT_EQ(text.rfind("# ヌイヌイルミポ", 0), 0u) << "a comment at the top says what it is";
    }
    std::vector<SettingsProblem> problems;
    EXPECT_EQ(ParseSettingsText("", &problems), PlayerOptions{});
    EXPECT_TRUE(problems.empty());
}

// The window's, the texts' and the sound's sections of a file as the game has written it.
constexpr char kWrittenBefore[] =
    "[window]\n"
    "# The window's size as a whole multiple of 640 x 480, 1 to 8, or auto: the largest that\n"
    "# fits the desktop. A window resized or moved by hand is kept by the lines below instead.\n"
    "scale = 3\n"
    "# yes: the game starts in fullscreen.\n"
    "fullscreen = yes\n"
    "\n"
    "[texts]\n"
    "# The language of the texts on the screen: ja, Japanese, or en, English.\n"
    "language = en\n"
    "\n"
    "[sound]\n"
    "# The volume of the sound effects, in per cent: 0 to 100.\n"
    "volume = 40\n";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
        lines.push_back(text.substr(from, end - from));
    }
    return lines;
}

// A file written before reads as it did, and the same settings are written with the same lines
// in the same order (a new option only adds lines of its own).
TEST(SettingsFileText, AFileWrittenBeforeReadsTheSameAndIsWrittenWithTheSameLines) {
    std::vector<SettingsProblem> problems;
    const PlayerOptions read = ParseSettingsText(kWrittenBefore, &problems);
    EXPECT_TRUE(problems.empty());
    const PlayerOptions expected{.scale = 3, .fullscreen = true, .language = Language::kEnglish, .volume = 40};
    EXPECT_EQ(read, expected);
    const std::vector<std::string> written = Lines(SettingsText(read));
    size_t at = 0;
    for (const std::string& line : Lines(kWrittenBefore)) {
        while (at < written.size() && written[at] != line) ++at;
        ASSERT_LT(at, written.size()) << "written without, or out of its order: " << line;
        ++at;
    }
}

// Every value of every option of the table is written as a line under its section and reads
// back the same; the values beyond its range are named and leave the default.
TEST(SettingsFileText, EveryValueOfEveryOptionReadsBackAndThoseBeyondItsRangeAreNamed) {
    for (const PlayerOptionRow& option : kPlayerOptions) {
        const PlayerSectionRow& section = kPlayerSections[static_cast<size_t>(option.section)];
        const std::string heading = "[" + std::string(section.name) + "]";
        std::vector<int32_t> values;
        if (option.form == OptionForm::kScale) values.push_back(kAutoScale);
        for (int32_t v = option.range.least; v <= option.range.most; v += option.range.step) values.push_back(v);
        for (int32_t value : values) {
            PlayerOptions s;
            option.set(&s, value);
            const std::string text = SettingsText(s);
            std::vector<SettingsProblem> problems;
            EXPECT_EQ(ParseSettingsText(text, &problems), s) << option.name << " " << value;
            EXPECT_TRUE(problems.empty()) << option.name << " " << value;
            const size_t line = text.find("\n" + std::string(option.name) + " = ", text.find(heading));
            EXPECT_NE(line, std::string::npos) << option.name << " under " << heading;
            EXPECT_LT(line, text.find("\n[", text.find(heading) + 1)) << option.name << " under " << heading;
        }
        for (int32_t beyond : {option.range.most + 1, option.range.least - 1}) {
            if ((beyond < 0 && option.range.least >= 0) || (option.form == OptionForm::kScale && beyond == kAutoScale)) {
                continue;
            }
            const std::string line = std::string(option.name) + " = " + std::to_string(beyond);
            std::vector<SettingsProblem> problems;
            EXPECT_EQ(ParseSettingsText(heading + "\n" + line + "\n", &problems), PlayerOptions{}) << line;
            ASSERT_EQ(problems.size(), 1u) << line;
            const std::string named = heading + " " + option.name + ": \"" + std::to_string(beyond) + "\" is not ";
            EXPECT_EQ(problems[0].what.rfind(named, 0), 0u) << problems[0].what;
        }
    }
}

// A name its section does not have is told every name the section has, in the table's order.
TEST(SettingsFileText, ANameASectionDoesNotHaveIsToldTheNamesItHas) {
    for (const PlayerSectionRow& section : kPlayerSections) {
        const std::string heading = "[" + std::string(section.name) + "]";
        std::vector<SettingsProblem> problems;
        ParseSettingsText(heading + "\nnonesuch = 1\n", &problems);
        ASSERT_EQ(problems.size(), 1u) << heading;
        const std::string& what = problems[0].what;
        const std::string begins = heading + " nonesuch: no such setting (" + section.has + " ";
        EXPECT_EQ(what.rfind(begins, 0), 0u) << what;
        const std::string ends = "); the line is ignored";
        EXPECT_EQ(what.substr(what.size() - std::min(what.size(), ends.size())), ends) << what;
        size_t at = begins.size();
        for (const PlayerOptionRow& option : kPlayerOptions) {
            if (option.section != section.section) continue;
            at = what.find(option.name, at);
            ASSERT_NE(at, std::string::npos) << option.name << " in " << what;
        }
    }
}

TEST(SettingsFileText, EachBadLineIsNamedAndGetsItsDefault) {
    const struct {
        const char* text;
        int line;
        const char* what;
    } cases[] = {
        {"[window]\nscale = huge\n", 2, "[window] scale: \"huge\" is not auto or a whole number from 1 to 8; the default is used"},
        {"[window]\nscale = 9\n", 2, "[window] scale: \"9\" is not auto or a whole number from 1 to 8; the default is used"},
        {"[window]\nscale = 0\n", 2, "[window] scale: \"0\" is not auto or a whole number from 1 to 8; the default is used"},
        {"[window]\nfullscreen = maybe\n", 2, "[window] fullscreen: \"maybe\" is not yes or no; the default is used"},
        {"[window]\nsize = 3\n", 2, "[window] size: no such setting (the window has scale, width, height, left, top and fullscreen); the line is ignored"},
        {"[texts]\nlanguage = fr\n", 2, "[texts] language: \"fr\" is not ja or en; the default is used"},
        {"[sound]\nvolume = 101\n", 2, "[sound] volume: \"101\" is not a whole number from 0 to 100; the default is used"},
        {"[sound]\nvolume = -1\n", 2, "[sound] volume: \"-1\" is not a whole number from 0 to 100; the default is used"},
        {"[keys]\nfire = Nonesuch\n", 2,
         "[keys] fire: \"Nonesuch\" is no key's name (the names are SDL's, such as \"Left Shift\", "
         "\"Z\" or \"Return\"); the default is used"},
        {"[keys]\nfire = Escape\n", 2,
         "[keys] fire: Escape opens the options screen and is bound to nothing else; the default is used"},
        {"[keys]\njump = Z\n", 2,
         "[keys] jump: no such action (up, down, left, right, fire, back, pause, fullscreen, "
         "screenshot, options); the line is ignored"},
        {"[keys]\nfire = Z\nback = Z\n", 3, "[keys] back: \"Z\" is bound to fire already, on line 2; the default is used"},
        {"[keys]\nfire = Z\nfire = X\n", 3, "[keys] fire: set again (also on line 2); this later line's value is used"},
        {"[pad]\nfire = jump\n", 2,
         "[pad] fire: \"jump\" is no button's name (a, b, x, y, back, start, dpup, ... or none); the default is used"},
        {"[pad]\nswap_confirm_back = 2\n", 2, "[pad] swap_confirm_back: \"2\" is not yes or no; the default is used"},
        {"[pad]\nfire = x\nback = x\n", 3, "[pad] back: \"x\" is bound to fire already, on line 2; the default is used"},
        {"[colours]\nsky = blue\n", 2,
         "[colours] sky: no such setting (the sections are [window], [texts], [sound], [keys] and "
         "[pad]); the line is ignored"},
        {"volume = 5\n", 1,
         "volume: no such setting (the sections are [window], [texts], [sound], [keys] and [pad]); the line is ignored"},
        {"[sound]\nvolume 50\n", 2, "the line is neither \"name = value\", a [section] nor a comment; the line is ignored"},
        {"[sound]\nvolume = 50 ; quieter\n", 2,
         "[sound] volume: \"50 ; quieter\" is not a whole number from 0 to 100; the default is used"},
    };
    for (const auto& c : cases) {
        std::vector<SettingsProblem> problems;
        const PlayerOptions s = ParseSettingsText(c.text, &problems);
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_EQ(problems[0].line, c.line) << c.text;
        EXPECT_EQ(problems[0].what, c.what) << c.text;
        PlayerOptions expected;
        if (std::string(c.text).find("fire = Z\n") != std::string::npos) {
            BindKey(&expected.bindings, Action::kFire, SDL_SCANCODE_Z);
        }
        if (std::string(c.text).find("fire = X\n") != std::string::npos) {
            BindKey(&expected.bindings, Action::kFire, SDL_SCANCODE_X);  // the later line wins
        }
        if (std::string(c.text).find("fire = x\n") != std::string::npos) {
            BindButton(&expected.bindings, Action::kFire, SDL_CONTROLLER_BUTTON_X);
        }
        EXPECT_EQ(s, expected) << "the bad line has its default (or the later line wins), the good ones stand: " << c.text;
    }
}

// A line may take a key that another action has only by default: that action gets the old key
// of the one that took it, as when the player rebinds on the options screen.
TEST(SettingsFileText, AKeyTakenFromADefaultIsExchanged) {
    std::vector<SettingsProblem> problems;
    const PlayerOptions s = ParseSettingsText(
        "[keys]\nfire = Left Ctrl\npause = Right Shift\n[pad]\nback = a\nfire = none\n", &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.bindings.keys[Index(Action::kFire)], SDL_SCANCODE_LCTRL);
    EXPECT_EQ(s.bindings.keys[Index(Action::kPause)], SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(s.bindings.keys[Index(Action::kBack)], SDL_SCANCODE_P);
    EXPECT_EQ(s.bindings.buttons[Index(Action::kBack)], SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(s.bindings.buttons[Index(Action::kFire)], kNoButton);
}

TEST(SettingsFileText, ProblemsComeInTheOrderOfTheirLines) {
    std::vector<SettingsProblem> problems;
    ParseSettingsText("[window]\nscale = 0\nnonsense\n[sound]\nvolume = x\n", &problems);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].line, 2);
    EXPECT_EQ(problems[1].line, 3);
    EXPECT_EQ(problems[2].line, 5);
}

}  // namespace
