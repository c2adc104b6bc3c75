// Input scripts and the command line: what is accepted, and the message for what is not.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/input_script.h"
#include "host/command_line.h"
#include "platform/controls.h"

namespace {

// The text mixes what the parser must tolerate: CRLF and LF endings, an empty line, a tab as
// separator, a comment after the keys and a last line with no newline. The table then asks for the
// tick just before a change as well as the change itself: 14 still gives no keys, 15 gives shift.
TEST(InputScript, GoodScriptsGiveTheirKeysTickByTick) {
    InputScript script;
    std::string error;
    const std::string text =
        "# a replay\r\n"
        "seed 1234567\n"
        "\n"
        "1 -\n"
        "15\tshift   # fire\n"
        "40 shift,right,up\r\n"
        "90 -";
    ASSERT_TRUE(ParseInputScript(text, "r.txt", &script, &error)) << error;
    ASSERT_TRUE(script.seed.has_value());
    EXPECT_EQ(*script.seed, 1234567u);
    ScriptCursor cursor(script);
    const struct {
        int64_t tick;
        uint8_t keys;
    } expected[] = {{1, 0}, {14, 0}, {15, kKeyShift}, {39, kKeyShift},
                    {40, kKeyShift | kKeyRight | kKeyUp}, {89, kKeyShift | kKeyRight | kKeyUp},
                    {90, 0}, {5000, 0}};
    // One cursor answers the whole table in rising tick order, as a playing game would ask; a
    // line's keys hold until the next line, so 39 still has the shift of tick 15 and 5000 the
    // empty set of tick 90.
    for (const auto& e : expected) EXPECT_EQ(cursor.KeysAt(e.tick), e.keys) << e.tick;
}

TEST(InputScript, NoKeyIsHeldBeforeTheFirstLineAndTheLastStaysHeld) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(ParseInputScript("5 ctrl\n", "s", &script, &error));
    EXPECT_FALSE(script.seed.has_value());
    ScriptCursor cursor(script);
    EXPECT_EQ(cursor.KeysAt(1), 0);
    EXPECT_EQ(cursor.KeysAt(4), 0);
    EXPECT_EQ(cursor.KeysAt(5), kKeyCtrl);
    EXPECT_EQ(cursor.KeysAt(100000), kKeyCtrl);
}

// The recorder is named by a comment of exactly two words, nuinui and a version. A byte order
// mark, blank lines or a seed before it on the same line do no harm, but once another comment has
// come first, a later one no longer counts.
TEST(InputScript, OnlyTheFirstCommentCanNameTheRecorder) {
    const struct {
        const char* text;
        const char* recordedBy;
    } cases[] = {
        {"# nuinui 0.1.0\nseed 1\n1 -\n", "0.1.0"},
        {"\xEF\xBB\xBF#nuinui\t2.0\r\nseed 1\n", "2.0"},
        {"\n  # nuinui 9\n", "9"},
        {"seed 1 # nuinui 3.1\n", "3.1"},
        {"# a replay\n# nuinui 0.1.0\n", ""},
        {"# nuinui\n", ""},
        {"# nuinui 0.1.0 and more\n", ""},
        {"# nuinui-fork 0.1.0\n", ""},
        {"seed 1\n1 -\n", ""},
    };
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        // Rows that expect no recorder must parse as well: a malformed recorder comment is still
        // an ordinary comment and not an error.
        ASSERT_TRUE(ParseInputScript(c.text, "s", &script, &error)) << c.text << ": " << error;
        EXPECT_EQ(script.recordedBy, c.recordedBy) << c.text;
    }
    // The written form is the very line that opens the first case above, so what is recorded here
    // reads back as 0.1.0.
    EXPECT_EQ(RecorderLine("0.1.0"), "# nuinui 0.1.0\n");
}

TEST(InputScript, BadScriptsNameTheFileLineAndFault) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1 jump\n", "s.txt:1: unknown key \"jump\""},
        {"1 shift\n1 up\n", "s.txt:2: tick 1 does not come after tick 1"},
        {"5 up\n3 up\n", "s.txt:2: tick 3 does not come after tick 5"},
        {"seed 1\nseed 2\n", "s.txt:2: a second seed line"},
        {"1 up\nseed 2\n", "s.txt:2: the seed line comes after a key line"},
        {"1 up down\n", "s.txt:1: unexpected text after the keys: \"down\""},
        {"0 up\n", "s.txt:1: \"0\" is neither \"seed\" nor a tick"},
        {"-1 up\n", "s.txt:1: \"-1\" is neither"},
        {"99999999999 up\n", "s.txt:1: \"99999999999\" is neither"},
        {"seed 18446744073709551616\n", "s.txt:1: seed \"18446744073709551616\" is not a whole"},
        {"seed -4\n", "s.txt:1: seed \"-4\" is not"},
        {"seed\n", "s.txt:1: seed needs a number"},
        {"# c\n\n3\n", "s.txt:3: tick 3 needs its keys"},
        {"1 up,up\n", "s.txt:1: key \"up\" given twice"},
        {"1 up,\n", "s.txt:1: unknown key \"\""},
        {"1 Up\n", "s.txt:1: unknown key \"Up\""},
        {"1 up\r\r\n", "s.txt:1: unknown key \"up\\x0d\""},
    };
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.text, "s.txt", &script, &error)) << c.text;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // starts-with test; the table may leave off the rest of a long message.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
    }
}

TEST(InputScript, OnlyACutLastLineIsIgnoredWithAWarningNamingIt) {
    const struct {
        const char* text;
        bool accepted;
        // Counts key lines only, so a seed line adds nothing; it is compared only for accepted
        // scripts.
        size_t changes;
        const char* message;  // the start of the warning, or of the error; "" for neither
    } cases[] = {
        {"seed 1\n1 up\n2759 shif", true, 1, "s.txt:3: unknown key \"shif\""},
        {"seed 1\n1 up\n27", true, 1, "s.txt:3: tick 27 needs its keys"},
        {"seed 1\n9 up\n5 up", true, 1, "s.txt:3: tick 5 does not come after tick 9"},
        {"se", true, 0, "s.txt:1: \"se\" is neither"},
        {"seed 1\n1 up\n2759 shift", true, 2, ""},
        {"seed 1\n1 up\n2759 shif\n", false, 0, "s.txt:3: unknown key \"shif\""},
        {"seed 1\n2759 shif\n2800 up", false, 0, "s.txt:2: unknown key \"shif\""},
    };
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        ASSERT_EQ(ParseInputScript(c.text, "s.txt", &script, &error), c.accepted) << c.text << error;
        const std::string& message = c.accepted ? script.cutLine : error;
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << "got: " << message;
        // An empty expected text is a prefix of everything, so the check above would pass with an
        // unwanted warning; this one demands that a message exists exactly when the row names one.
        EXPECT_EQ(message.empty(), *c.message == '\0') << message;
        if (c.accepted) {
            EXPECT_EQ(script.changes.size(), c.changes) << c.text;
        }
    }
}

TEST(InputScript, AByteOrderMarkIsSkippedOnlyAtTheStart) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(ParseInputScript("\xEF\xBB\xBFseed 5\n1 up\n", "b.txt", &script, &error)) << error;
    // An optional without a value never equals 5, so this also fails when the mark made the seed
    // line go unread.
    EXPECT_EQ(script.seed, 5u);
    // The literal is split before the 1 because a hex escape takes every hex digit that follows,
    // and the 1 would become part of the last byte.
    EXPECT_FALSE(ParseInputScript("seed 5\n\xEF\xBB\xBF" "1 up\n", "b.txt", &script, &error));
    EXPECT_EQ(error.rfind("b.txt:2: \"\\xef\\xbb\\xbf1\" is neither", 0), 0u) << error;
}

// A bad value from outside is shown in a message briefly and harmlessly: control bytes and
// bytes that are not UTF-8 as escapes, Japanese as it is, never more than a short start.
TEST(InputScript, BadValuesAreShownShortAndEscapedInScriptsAndOnTheCommandLine) {
    const std::string ru = "ル";
    std::string elevenRu;
    for (int n = 0; n < 11; ++n) elevenRu += ru;
    const struct {
        std::string value;
        std::string shown;
    } cases[] = {
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {std::string(1000000, 'a'), std::string(32, 'a') + "…"},
        {std::string("up\0down", 7), "up\\x00down"},
        {"ジャンプ", "ジャンプ"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc2\x9b" "2J", "\\xc2\\x9b" "2J"},          // a C1 control code
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},        // a surrogate
        {"a\u202eb", "a\\xe2\\x80\\xaeb"},              // a direction override
        {"\xe3\x83", "\\xe3\\x83"},                  // a cut character
        {elevenRu, elevenRu.substr(0, 30) + "…"},      // never cut inside a character
    };
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(ParseInputScript("1 " + c.value + "\n", "s.txt", &script, &error));
        EXPECT_EQ(error.rfind("s.txt:1: unknown key \"" + c.shown + "\" (keys", 0), 0u)
            << "got: " << error;
        if (c.value.find('\0') != std::string::npos) continue;  // no NUL in an argument
        // Every option that names its bad value.
        for (const char* option : {"--fps", "--lang", "--screenshot", "--autopilot"}) {
            CommandLine o;
            const std::string inlined = std::string(option) + "=" + c.value;
            std::vector<const char*> args = {"nuinui", inlined.c_str()};
            EXPECT_FALSE(ParseCommandLine(static_cast<int>(args.size()), args.data(), &o, &error));
            EXPECT_EQ(error.rfind(std::string(option) + ": \"" + c.shown + "\" is not", 0), 0u)
                << "got: " << error;
        }
    }
}

// Six keys make 64 combinations. Zero is among them, and it must be written as something, since a
// tick with nothing after it is refused.
TEST(InputScript, KeysRoundTripThroughTheirText) {
    for (unsigned keys = 0; keys < 64; ++keys) {
        InputScript script;
        std::string error;
        const std::string line = "1 " + KeysToScriptText(static_cast<uint8_t>(keys)) + "\n";
        ASSERT_TRUE(ParseInputScript(line, "k", &script, &error)) << error;
        EXPECT_EQ(script.changes.at(0).keys, keys);
    }
    // A mask keeps no order, so the text has a fixed one, with up before shift and shift before
    // ctrl.
    EXPECT_EQ(KeysToScriptText(kKeyCtrl | kKeyUp | kKeyShift), "up,shift,ctrl");
}

bool Parse(std::vector<const char*> args, CommandLine* options, std::string* error) {
    args.insert(args.begin(), "nuinui");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(CommandLine, GoodOptions) {
    CommandLine o;
    std::string error;
    ASSERT_TRUE(Parse({"--data", "d", "--fps=60", "--scale", "2", "--fullscreen", "--seed",
                       "18446744073709551615", "--headless", "--frames", "100", "--input", "i",
                       "--record=--odd-name", "--trace", "-", "--screenshot", "10:a.png",
                       "--screenshot", "20:dir/b:c.png"},
                      &o, &error))
        << error;
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.fps, 60);
    EXPECT_EQ(o.scale, 2);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(*o.seed, UINT64_MAX);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 100);
    EXPECT_EQ(o.recordPath, "--odd-name");
    EXPECT_EQ(o.tracePath, "-");
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].tick, 20);
    EXPECT_EQ(o.screenshots[1].path, "dir/b:c.png");
}

TEST(CommandLine, DefaultsWithNoOptions) {
    CommandLine o;
    std::string error;
    ASSERT_TRUE(Parse({}, &o, &error));
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.scale, 0);
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_EQ(o.frames, 0);
}

TEST(CommandLine, BadOptionsNameTheOption) {
    const struct {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--fps", "0"}, "--fps:"},
        {{"--fps", "241"}, "--fps:"},
        {{"--scale", "x"}, "--scale:"},
        {{"--scale", "9"}, "--scale:"},
        {{"--frames", "-3"}, "--frames:"},
        {{"--frames"}, "--frames: needs a value"},
        {{"--seed", "1e5"}, "--seed:"},
        {{"--bogus"}, "--bogus: unknown option"},
        {{"--headless"}, "--headless: needs --frames"},
        {{"--screenshot", "x.png"}, "--screenshot:"},
        {{"--screenshot", "0:x.png"}, "--screenshot:"},
        {{"--fullscreen=yes"}, "--fullscreen: takes no value"},
        {{"stray"}, "stray: unexpected argument"},
        {{"--record", "--headless", "--frames", "9"}, "--record: needs a value, not the option \"--headless\""},
        {{"--fps", "--scale", "2"}, "--fps: needs a value, not the option \"--scale\""},
        {{"--data", ""}, "--data: the name is empty"},
        {{"--input="}, "--input: the name is empty"},
        {{"--record", ""}, "--record: the name is empty"},
        {{"--trace="}, "--trace: the name is empty"},
        {{"--frames", "40", "--screenshot", "41:x.png"}, "--screenshot: tick 41 comes after --frames 40"},
        {{"--bo\x1bgus"}, "--bo\\x1bgus: unknown option"},
    };
    for (const auto& c : cases) {
        CommandLine o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, &o, &error)) << c.message;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
    }
}

}  // namespace
