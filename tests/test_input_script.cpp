// Input scripts and the command line: what is accepted, and the message for what is not.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/input_script.h"
#include "host/options.h"
#include "platform/keys.h"

namespace {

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
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
    }
}

TEST(InputScript, KeysRoundTripThroughTheirText) {
    for (unsigned keys = 0; keys < 64; ++keys) {
        InputScript script;
        std::string error;
        const std::string line = "1 " + KeysToScriptText(static_cast<uint8_t>(keys)) + "\n";
        ASSERT_TRUE(ParseInputScript(line, "k", &script, &error)) << error;
        EXPECT_EQ(script.changes.at(0).keys, keys);
    }
    EXPECT_EQ(KeysToScriptText(kKeyCtrl | kKeyUp | kKeyShift), "up,shift,ctrl");
}

bool Parse(std::vector<const char*> args, Options* options, std::string* error) {
    args.insert(args.begin(), "nuinui");
    return ParseOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(CommandLine, GoodOptions) {
    Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--data", "d", "--fps=60", "--scale", "2", "--fullscreen", "--seed",
                       "18446744073709551615", "--headless", "--frames", "100", "--input", "i",
                       "--record", "r", "--trace", "-", "--screenshot", "10:a.png",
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
    EXPECT_EQ(o.tracePath, "-");
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].tick, 20);
    EXPECT_EQ(o.screenshots[1].path, "dir/b:c.png");
}

TEST(CommandLine, DefaultsWithNoOptions) {
    Options o;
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
    };
    for (const auto& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, &o, &error)) << c.message;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
    }
}

}  // namespace
