// The host, run as the real program headless: start-up, the screen changes on Shift and Ctrl,
// the end of the run, replays of recordings, and the exit statuses.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/command_line.h"
#include "host/printable.h"
#include "platform/bindings.h"
#include "support/game_fixture.h"

namespace {

constexpr int kTitle = 0, kGame = 1, kSettings = 2;

struct Replay {
    ProgramRun run;
    std::vector<nlohmann::json> trace;
};

Replay Play(const std::string& script, int frames, const std::vector<std::string>& extra = {}) {
    const std::string input = TempPath("input.txt");
    const std::string trace = TempPath("trace.jsonl");
    WriteFile(input, script);
    std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--seed", "7",
                                     "--input", input, "--trace", trace};
    args.insert(args.end(), extra.begin(), extra.end());
    Replay r;
    r.run = RunNuinui(args);
    r.trace = ReadTrace(trace);
    return r;
}

std::vector<int> Screens(const Replay& r) {
    std::vector<int> screens;
    for (const auto& line : r.trace) screens.push_back(line["screen"].get<int>());
    return screens;
}

TEST(Host, HeadlessRunEndsAfterItsFramesOnTheTitle) {
    const Replay r = Play("", 100);
    EXPECT_EQ(r.run.status, 0) << r.run.err;
    EXPECT_EQ(r.run.err, "");
    ASSERT_EQ(r.trace.size(), 100u);
    for (size_t n = 0; n < r.trace.size(); ++n) {
        const auto& line = r.trace[n];
        EXPECT_EQ(line["tick"], n + 1);
        EXPECT_EQ(line["screen"], kTitle);
        EXPECT_EQ(line["globals"]["difficulty"], 1);
        EXPECT_EQ(line["globals"]["musicOff"], 1);
        EXPECT_EQ(line["globals"]["soundOff"], 0);
    }
    // The title's fixed entities take entries 1 to 4 in spawn order; the cursor is the focus.
    const auto& first = r.trace[0];
    std::vector<int> kinds;
    for (const auto& e : first["entities"]) {
        if (e[0].get<int>() <= 4) kinds.push_back(e[1].get<int>());
    }
    EXPECT_EQ(kinds, (std::vector<int>{21, 25, 22, 19}));  // layer order: logo, cursor, prompt, menu
    EXPECT_EQ(first["globals"]["focusIndex"], 4);
}

TEST(Host, CtrlHeldSinceStartUpDoesNotQuitAFreshPressDoes) {
    const Replay held = Play("1 ctrl\n", 50);
    EXPECT_EQ(held.run.status, 0);
    EXPECT_EQ(held.trace.size(), 50u);
    const Replay pressed = Play("1 ctrl\n10 -\n20 ctrl\n", 50);
    EXPECT_EQ(pressed.run.status, 0);
    EXPECT_EQ(pressed.trace.size(), 20u);  // ends in the tick of the fresh press
}

TEST(Host, CtrlPressedWithShiftOnTheTitleQuits) {
    const Replay r = Play("1 -\n5 shift,ctrl\n", 50);
    EXPECT_EQ(r.run.status, 0);
    EXPECT_EQ(r.trace.size(), 5u);
}

TEST(Host, CtrlThatReturnsToTheTitleNeverAlsoQuits) {
    // Shift starts a game (cursor on row 0); Ctrl held returns to the title and is still held
    // for many ticks; released and pressed again on the title, it ends the program.
    const Replay r = Play("1 -\n3 shift\n4 -\n10 ctrl\n60 -\n70 ctrl\n", 200);
    EXPECT_EQ(r.run.status, 0);
    const std::vector<int> screens = Screens(r);
    ASSERT_EQ(screens.size(), 70u);
    EXPECT_EQ(screens[2], kTitle);  // tick 3 drawn as the title; the change comes after its flip
    EXPECT_EQ(screens[3], kGame);
    EXPECT_EQ(screens[9], kGame);
    EXPECT_EQ(screens[10], kTitle);
    EXPECT_EQ(screens[68], kTitle);
}

TEST(Host, SettingsAndBackWithCtrl) {
    const Replay r = Play("1 -\n3 down\n4 -\n5 shift\n6 -\n20 ctrl\n21 -\n", 40);
    const std::vector<int> screens = Screens(r);
    ASSERT_EQ(screens.size(), 40u);
    EXPECT_EQ(screens[4], kTitle);
    EXPECT_EQ(screens[5], kSettings);
    EXPECT_EQ(screens[19], kSettings);
    EXPECT_EQ(screens[20], kTitle);
}

TEST(Host, ARecordedRunReplaysToTheSameTrace) {
    const std::string recording = TempPath("recorded.txt");
    const Replay first = Play("1 -\n3 shift\n8 right,shift\n30 up\n45 left,down,shift\n70 -\n", 120,
                              {"--record", recording});
    ASSERT_EQ(first.run.status, 0) << first.run.err;
    const std::string trace = TempPath("replayed.jsonl");
    const ProgramRun second =
        RunNuinui({"--headless", "--frames", "120", "--input", recording, "--trace", trace});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err, "") << "a record of this very version plays without a word";
    const std::vector<nlohmann::json> replayed = ReadTrace(trace);
    ASSERT_EQ(replayed.size(), first.trace.size());
    for (size_t n = 0; n < replayed.size(); ++n) ASSERT_EQ(replayed[n], first.trace[n]) << "tick " << n + 1;
}

// The record's first line names the program and its version; a script from another version
// plays all the same, with a warning, and one without the line plays as it always has.
TEST(Host, AScriptFromAnotherVersionPlaysWithAWarning) {
    const std::string recording = TempPath("versioned.txt");
    const Replay first = Play("1 -\n3 shift\n20 right\n", 60, {"--record", recording});
    ASSERT_EQ(first.run.status, 0) << first.run.err;
    std::ifstream in(recording);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string head = "# nuinui " NUI_VERSION "\n";
    ASSERT_EQ(text.str().rfind(head, 0), 0u) << text.str();
    const std::string body = text.str().substr(head.size());
    const struct {
        std::string script;
        std::string warning;  // "" for none
    } cases[] = {
        {"# nuinui 0.0.1\n" + body,
         "nuinui: warning: \"" + TempPath("other.txt") +
             "\" was recorded by nuinui 0.0.1 and this is nuinui " NUI_VERSION
             "; its trace may differ\n"},
        // A version from outside is shown as other values are: escaped and cut short.
        {"# nuinui \x1b" + std::string(3000, '9') + "\n" + body,
         "nuinui: warning: \"" + TempPath("other.txt") + "\" was recorded by nuinui \\x1b" +
             std::string(kShownValueBytes - 1, '9') + "… and this is nuinui " NUI_VERSION
             "; its trace may differ\n"},
        {body, ""},
        {"# played by hand\n# nuinui 0.0.1\n" + body, ""},
    };
    for (const auto& c : cases) {
        WriteFile(TempPath("other.txt"), c.script);
        const std::string trace = TempPath("other.jsonl");
        const ProgramRun run = RunNuinui(
            {"--headless", "--frames", "60", "--input", TempPath("other.txt"), "--trace", trace});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, c.warning);
        EXPECT_EQ(ReadTrace(trace), first.trace) << c.script;
    }
}

TEST(Host, BadInputEndsWithStatusTwoBeforeAnyTick) {
    const std::string trace = TempPath("none.jsonl");
    const Replay script = Play("1 jump\n", 10);
    EXPECT_EQ(script.run.status, 2);
    EXPECT_NE(script.run.err.find("input.txt:1: unknown key \"jump\""), std::string::npos)
        << script.run.err;
    EXPECT_TRUE(script.trace.empty());
    const ProgramRun noFrames = RunNuinui({"--headless", "--trace", trace});
    EXPECT_EQ(noFrames.status, 2);
    EXPECT_NE(noFrames.err.find("--headless"), std::string::npos);
    EXPECT_EQ(RunNuinui({"--fps", "0"}).status, 2);
    EXPECT_EQ(RunNuinui({"--input", TempPath("missing.txt"), "--headless", "--frames", "3"}).status, 2);
    const ProgramRun endless = RunNuinui({"--input", "/dev/zero", "--headless", "--frames", "3"});
    EXPECT_EQ(endless.status, 2);
    EXPECT_NE(endless.err.find("--input: cannot read \"/dev/zero\": larger than"), std::string::npos)
        << endless.err;
    const ProgramRun folder = RunNuinui({"--input", NUI_TEST_DATA_DIR, "--headless", "--frames", "3"});
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.err.find("--input: cannot read \"" NUI_TEST_DATA_DIR "\": Is a directory"),
              std::string::npos)
        << folder.err;
}

TEST(Host, AMissingPictureStopsWithStatusOneNamingFileAndFolder) {
    const std::string empty = TempPath("empty-data");
    std::system(("mkdir -p '" + empty + "'").c_str());
    const ProgramRun r = RunNuinui({"--headless", "--frames", "5", "--data", empty});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("タイトル.bmp"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(empty), std::string::npos) << r.err;
}

TEST(Host, NoDisplayEndsWithStatusOneSayingWhy) {
    // A video driver named in the environment would let the game open a window anyway.
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : names) {
        if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
        unsetenv(name);
    }
    const ProgramRun r = RunNuinui({"--frames", "5"});
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
}

// Every line the program prints begins with its name, the libraries' own included.
void ExpectEveryLineNamesTheProgram(const std::string& err) {
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("nuinui: ", 0), 0u) << line;
    }
}

// A display that is named but cannot be opened is named in the message.
TEST(Host, ADisplayThatCannotBeOpenedIsNamed) {
    const std::string unset = "env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER";
    const ProgramRun named = RunNuinuiThere("", {"--frames", "5"}, unset + " DISPLAY=:97");
    EXPECT_EQ(named.status, 1);
    EXPECT_NE(named.err.find("no display"), std::string::npos) << named.err;
    EXPECT_NE(named.err.find("\":97\" (DISPLAY)"), std::string::npos) << named.err;
    ExpectEveryLineNamesTheProgram(named.err);
    const ProgramRun hostile = RunNuinuiThere("", {"--frames", "5"}, unset + " DISPLAY=$(printf ':9\\033[31m')");
    EXPECT_EQ(hostile.status, 1);
    EXPECT_NE(hostile.err.find("\":9\\x1b[31m\" (DISPLAY)"), std::string::npos) << hostile.err;
    const ProgramRun none = RunNuinuiThere("", {"--frames", "5"}, unset + " -u DISPLAY");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("DISPLAY are not set"), std::string::npos) << none.err;
    ExpectEveryLineNamesTheProgram(none.err);
}

TEST(Host, HelpAndVersionPrintAndEnd) {
    const ProgramRun help = RunNuinui({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--screenshot N:FILE"), std::string::npos);
    const ProgramRun version = RunNuinui({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("nuinui ", 0), 0u);
}

// The options found in the lines of a text that pass the filter.
std::set<std::string> OptionsIn(const std::string& text, bool (*entry)(const std::string& line)) {
    std::set<std::string> names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!entry(line)) continue;
        // Every "--" followed by lower-case letters.
        for (size_t at = line.find("--"); at != std::string::npos; at = line.find("--", at + 2)) {
            size_t end = at + 2;
            while (end < line.size() && line[end] >= 'a' && line[end] <= 'z') ++end;
            if (end > at + 2) names.insert(line.substr(at, end - at));
        }
    }
    return names;
}

// An option's entry with its value as --help writes it in its first column: "--data DIR",
// "--autopilot[=LEVEL]", "--help, --version".
std::set<std::string> HelpForms(const std::string& help) {
    constexpr size_t kIndent = 2;
    constexpr size_t kColumn = 20;
    std::set<std::string> forms;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        std::string form = line.substr(kIndent, kColumn);
        while (!form.empty() && form.back() == ' ') form.pop_back();
        forms.insert(form);
    }
    return forms;
}

// The same of the manual page: a font macro's arguments run together as troff sets them
// (quotes keep their spaces), without the font changes.
std::set<std::string> ManualForms(const std::string& manual) {
    std::set<std::string> forms;
    std::istringstream lines(manual);
    for (std::string line; std::getline(lines, line);) {
        const size_t space = line.find(' ');
        const std::string macro = line.substr(0, space);
        if ((macro != ".B" && macro != ".BI" && macro != ".BR") || space == std::string::npos) continue;
        std::string form;
        bool quoted = false;
        for (const char c : line.substr(space + 1)) {
            if (c == '"') quoted = !quoted;
            else if (c != ' ' || quoted) form += c;
        }
        for (const char* font : {"\\fB", "\\fI", "\\fR"}) {
            for (size_t at; (at = form.find(font)) != std::string::npos;) form.erase(at, 3);
        }
        if (form.rfind("--", 0) == 0) forms.insert(form);
    }
    return forms;
}

// The text with every run of white space one space.
std::string OneLine(const std::string& text) {
    std::string joined;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n';
        if (!space) joined += c;
        else if (!joined.empty() && joined.back() != ' ') joined += ' ';
    }
    return joined;
}

// The keys a text says cannot be bound: "every key but Esc and Alt+Enter can be bound".
std::string UnboundKeysNamed(const std::string& text) {
    const std::string joined = OneLine(text);
    const std::string before = "every key but ";
    const size_t from = joined.find(before);
    const size_t to = joined.find(" can be bound", from);
    if (from == std::string::npos || to == std::string::npos) return "";
    return joined.substr(from + before.size(), to - from - before.size());
}

std::string ReadSource(const std::string& name) {
    std::ifstream in(std::string(NUI_SOURCE_DIR) + "/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The options and exit statuses that --help names, and those the manual page names.
TEST(Host, HelpAndTheManualPageNameTheSameOptionsAndExitStatuses) {
    const std::string help = RunNuinui({"--help"}).out;
    // The manual page writes a hyphen as "\\-".
    std::string manual = ReadSource("docs/nuinui.6");
    for (size_t at = manual.find("\\-"); at != std::string::npos; at = manual.find("\\-", at)) {
        manual.erase(at, 1);
    }
    // An option's entry: in --help its first column, in the manual page the line after .TP.
    const auto helpEntry = [](const std::string& line) { return line.rfind("  --", 0) == 0; };
    const auto manualEntry = [](const std::string& line) {
        return line.rfind(".B ", 0) == 0 || line.rfind(".BI ", 0) == 0 || line.rfind(".BR ", 0) == 0;
    };
    const std::set<std::string> helpOptions = OptionsIn(help, helpEntry);
    EXPECT_EQ(helpOptions.count("--screenshot"), 1u);
    EXPECT_EQ(helpOptions, OptionsIn(manual, manualEntry));
    // ...each with its value written alike.
    EXPECT_EQ(HelpForms(help).count("--autopilot[=LEVEL]"), 1u);
    EXPECT_EQ(HelpForms(help), ManualForms(manual));
    const std::string helpStatuses = help.substr(help.find("Exit status:"));
    const std::string manualStatuses = manual.substr(manual.find(".SH EXIT STATUS"));
    for (const char* status : {"0", "1", "2", "3"}) {
        EXPECT_NE(helpStatuses.find(std::string(status) + " "), std::string::npos) << status;
        EXPECT_NE(manualStatuses.find(std::string(".B ") + status + "\n"), std::string::npos) << status;
    }
    EXPECT_EQ(manualStatuses.find(".B 4"), std::string::npos);
}

// The manual page and the README name the same keys that cannot be bound, and they are the
// ones the bindings keep: Esc goes to no action but the options, and Alt+Enter is no binding
// at all (the window toggles fullscreen on it whatever is bound). Every action takes a new key.
TEST(Host, TheManualPageAndTheReadmeNameTheKeysThatCannotBeBound) {
    const std::string fixed = "Esc and Alt+Enter";
    EXPECT_EQ(UnboundKeysNamed(ReadSource("docs/nuinui.6")), fixed);
    EXPECT_EQ(UnboundKeysNamed(ReadSource("README.md")), fixed);
    int32_t escape = kNoKey;
    int32_t spare = kNoKey;
    ASSERT_TRUE(KeyFromFileName("Escape", &escape));
    ASSERT_TRUE(KeyFromFileName("K", &spare));
    for (int a = 0; a < kActionCount; ++a) {
        const auto action = static_cast<Action>(a);
        Bindings bindings = DefaultBindings();
        EXPECT_EQ(BindKey(&bindings, action, escape), action == Action::kOptions) << a;
        EXPECT_TRUE(BindKey(&bindings, action, spare)) << a;
        EXPECT_EQ(bindings.keys[a], spare) << a;
    }
}

// The options of a command line, or the message that refuses it.
struct Parsed {
    bool ok;
    CommandLine options;
    std::string error;
};

Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "nuinui");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    Parsed p;
    p.ok = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &p.options, &p.error);
    return p;
}

// A second value would silently take the place of the first (a trace never written): refused,
// naming the option and both values.
TEST(Host, AnOptionGivenTwiceIsRefusedNamingIt) {
    const struct {
        std::vector<std::string> args;
        const char* named;
    } kCases[] = {
        {{"--trace", "a.jsonl", "--trace", "b.jsonl"}, "--trace: given twice (\"a.jsonl\" and \"b.jsonl\")"},
        {{"--record", "a", "--record=b"}, "--record: given twice"},
        {{"--input=a", "--input", "b"}, "--input: given twice"},
        {{"--frames", "10", "--frames", "10"}, "--frames: given twice"},
        {{"--seed", "1", "--seed", "2"}, "--seed: given twice"},
        {{"--data", "x", "--data", "y"}, "--data: given twice"},
        {{"--fps", "30", "--fps", "60"}, "--fps: given twice"},
        {{"--scale", "1", "--scale", "2"}, "--scale: given twice"},
        {{"--lang", "en", "--lang", "ja"}, "--lang: given twice"},
        {{"--autopilot=easy", "--autopilot"}, "--autopilot: given twice"},
        {{"--screenshot", "3:a.png", "--screenshot", "3:b.png"},
         "--screenshot: tick 3 given twice (\"a.png\" and \"b.png\")"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.named);
        const Parsed p = Parse(c.args);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.error.rfind(c.named, 0), 0u) << p.error;
    }
    // Screenshots of other ticks, and flags, may be given again.
    EXPECT_TRUE(Parse({"--screenshot", "3:a.png", "--screenshot", "4:a2.png", "--headless",
                       "--headless", "--frames", "5"})
                    .ok);
    const std::string dir = TempPath("twice");
    std::filesystem::create_directories(dir);
    const ProgramRun run = RunNuinuiThere(dir, {"--headless", "--frames", "5", "--trace", "a.jsonl",
                                                "--trace", "b.jsonl"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("nuinui: --trace: given twice"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/a.jsonl"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/b.jsonl"));
}

// A whole number is a whole number however many zeros lead it; a message says what is wrong.
TEST(Host, WholeNumbersMayHaveLeadingZerosAndMessagesSayWhatIsWrong) {
    const std::string zeros(30, '0');
    const struct {
        std::vector<std::string> args;
        int64_t frames;      // when taken
        const char* error;   // otherwise, how the message begins
    } kCases[] = {
        {{"--frames", "0010"}, 10, ""},
        {{"--frames=" + zeros + "10"}, 10, ""},
        {{"--frames", zeros + "2147483647"}, 2147483647, ""},
        {{"--frames", "0"}, 0, "--frames: 0 is out of range: from 1 to 2147483647"},
        {{"--frames", "2147483648"}, 0, "--frames: 2147483648 is out of range"},
        {{"--frames", "-5"}, 0, "--frames: \"-5\" is not a whole number"},
        {{"--frames", "1e3"}, 0, "--frames: \"1e3\" is not a whole number"},
        {{"--frames", " 5"}, 0, "--frames: \" 5\" is not a whole number"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.args.back());
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.ok, *c.error == '\0') << p.error;
        if (p.ok) {
            EXPECT_EQ(p.options.frames, c.frames);
        } else {
            EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << p.error;
        }
    }
    const Parsed seed = Parse({"--seed", zeros + "18446744073709551615"});
    ASSERT_TRUE(seed.ok) << seed.error;
    EXPECT_EQ(*seed.options.seed, UINT64_MAX);
}

}  // namespace
