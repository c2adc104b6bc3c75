// The menus driven through the real program, headless, from input scripts: a visit to the
// settings that changes every row and goes back, the settings in force afterwards, and Shift
// held from the very first frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace {

constexpr int kTitle = 0, kGame = 1, kSettings = 2;
constexpr int kTitleCursor = 25, kSettingsSheet = 26, kSettingsCursor = 27;

std::vector<nlohmann::json> Replay(const std::string& script, int frames, ProgramRun* run) {
    const std::string input = TempPath("menus.txt");
    const std::string trace = TempPath("menus.jsonl");
    WriteFile(input, script);
    *run = RunNuinui({"--headless", "--frames", std::to_string(frames), "--seed", "11", "--input",
                      input, "--trace", trace});
    return ReadTrace(trace);
}

// The entity of the kind on a trace line, or null.
nlohmann::json EntityOfKind(const nlohmann::json& line, int kind) {
    for (const auto& e : line["entities"]) {
        if (e[1] == kind) return e;
    }
    return nullptr;
}

bool Drew(const nlohmann::json& line, const std::vector<int>& draw) {
    for (const auto& d : line["draws"]) {
        if (d.get<std::vector<int>>() == draw) return true;
    }
    return false;
}

TEST(MenuReplay, SettingsChangedOnTheScreenStayInForce) {
    const std::string script =
        "1 -\n"
        "10 down\n"    // the title cursor to 設定
        "11 -\n"
        "15 shift\n"   // the settings from tick 16
        "16 -\n"
        "20 right\n"   // sound effects off
        "21 -\n"
        "23 down\n"
        "24 -\n"
        "26 right\n"   // music stays off
        "27 -\n"
        "29 down\n"
        "30 -\n"
        "32 left\n"    // 普通 to 易しい
        "33 -\n"
        "35 left\n"    // to 難しい
        "36 -\n"
        "40 ctrl\n"    // the title from tick 41, Ctrl held on to tick 49
        "50 -\n"
        "52 down\n"
        "53 -\n"
        "55 shift\n"   // the settings again from tick 56
        "56 -\n"
        "60 ctrl\n"    // the title from tick 61
        "70 -\n"
        "75 ctrl\n";   // a fresh press on the title ends the program
    ProgramRun run;
    const std::vector<nlohmann::json> trace = Replay(script, 300, &run);
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(trace.size(), 75u);

    for (int t = 1; t <= 75; ++t) {
        SCOPED_TRACE("tick " + std::to_string(t));
        const auto& line = trace[t - 1];
        const bool settings = (t >= 16 && t <= 40) || (t >= 56 && t <= 60);
        EXPECT_EQ(line["screen"], settings ? kSettings : kTitle);
        const auto& g = line["globals"];
        EXPECT_EQ(g["soundOff"], t >= 20 ? 1 : 0);
        EXPECT_EQ(g["musicOff"], 1);
        EXPECT_EQ(g["difficulty"], t >= 35 ? 2 : t >= 32 ? 0 : 1);
        // The focus is always the cursor of the screen shown.
        const nlohmann::json cursor = EntityOfKind(line, settings ? kSettingsCursor : kTitleCursor);
        ASSERT_FALSE(cursor.is_null());
        EXPECT_EQ(g["focusIndex"], cursor[0]);
    }
    // Shift was taken on row 1 of the title.
    EXPECT_EQ(EntityOfKind(trace[14], kTitleCursor)[4], 1);
    // On the next visit the cursor starts on row 0, the return line shows, and the values copied
    // are なし, なし and 難しい.
    const auto& again = trace[55];
    EXPECT_EQ(EntityOfKind(again, kSettingsCursor)[4], 0);
    EXPECT_TRUE(Drew(again, {kSettingsSheet, 140, 250, 400, 30, 0, 60, 1}));
    EXPECT_TRUE(Drew(again, {kSettingsSheet, 400, 80, 90, 30, 90, 30, 1}));
    EXPECT_TRUE(Drew(again, {kSettingsSheet, 400, 130, 90, 30, 90, 30, 1}));
    EXPECT_TRUE(Drew(again, {kSettingsSheet, 400, 180, 85, 30, 290, 180, 1}));
}

TEST(MenuReplay, ShiftHeldWhileTheTitleIsBuiltStartsAGameAfterTheFirstFrame) {
    ProgramRun run;
    const std::vector<nlohmann::json> trace = Replay("1 shift\n", 3, &run);
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[0]["screen"], kTitle);
    EXPECT_EQ(EntityOfKind(trace[0], kTitleCursor)[4], 0);
    EXPECT_EQ(trace[1]["screen"], kGame);
    EXPECT_EQ(trace[2]["screen"], kGame);
}

}  // namespace
