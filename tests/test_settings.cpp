// The settings screen in this process: the sheet's copies and the blinking return line, the
// cursor's rows, the key order and latch, and the changes each row makes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/numeric.h"
#include "game/frame.h"
#include "core/world.h"
#include "menus/settings.h"
#include "platform/controls.h"
#include "presentation/sprites.h"
#include "support/game_fixture.h"

namespace {

class SettingsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartUp(3);
        // Leave the title for the settings as the frame tick does.
        ResetToTitle(game);
        world.screen = Screen::Settings;
        SpawnSettingsScreen(game);
    }
};

struct Copy {
    int32_t dx, dy, w, sx, sy;
};

// Everything the sheet copies in one frame, in its order.
std::vector<Copy> SheetCopies(bool returnLine, int sound, int music, int level) {
    std::vector<Copy> copies = {{200, 80, 90, 0, 0}, {200, 130, 90, 0, 30}, {200, 180, 120, 0, 180}};
    if (returnLine) copies.push_back({140, 250, 400, 0, 60});
    const std::vector<Copy> rest = {
        {140, 340, 400, 0, 90},
        {140, 380, 400, 0, 120},
        {140, 420, 440, 0, 150},
        {400, 80, 90, 90, 30 * sound},
        {400, 130, 90, 90, 30 * music},
        {400, 180, 85, 120 + 85 * level, 180},
    };
    copies.insert(copies.end(), rest.begin(), rest.end());
    return copies;
}

void ExpectCopies(const std::vector<BlitRecord>& drawn, const std::vector<Copy>& want) {
    ASSERT_EQ(drawn.size(), want.size());
    for (size_t n = 0; n < want.size(); ++n) {
        SCOPED_TRACE("copy " + std::to_string(n + 1));
        EXPECT_EQ(drawn[n].dx, want[n].dx);
        EXPECT_EQ(drawn[n].dy, want[n].dy);
        EXPECT_EQ(drawn[n].w, want[n].w);
        EXPECT_EQ(drawn[n].h, 30);
        EXPECT_EQ(drawn[n].sx, want[n].sx);
        EXPECT_EQ(drawn[n].sy, want[n].sy);
        EXPECT_EQ(drawn[n].key, 1);
    }
}

TEST_F(SettingsTest, SheetCopiesItsBandsAndBlinksTheReturnLine) {
    // The return line shows in frames 1 to 5, then 9 dark and 11 shown, repeatedly.
    for (int n = 1; n <= 200; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        Tick();
        const bool shown = n <= 5 || (n - 6) % 20 >= 9;
        ExpectCopies(BlitsFrom(Kind::SettingsSheet), SheetCopies(shown, 0, 1, Difficulty::Normal));
    }
}

TEST_F(SettingsTest, ReturnLineKeepsBlinkingPastTheCounterLimit) {
    const int16_t sheet = LiveOfKind(Kind::SettingsSheet)[0];
    world.entities[sheet].tick = 31900;
    std::vector<bool> shown;
    for (int n = 0; n < 1000; ++n) {
        Tick();
        EXPECT_GE(world.entities[sheet].tick, 0);
        shown.push_back(BlitsFrom(Kind::SettingsSheet).size() == 10);
    }
    int shownFrames = 0;
    for (size_t n = 0; n < shown.size(); ++n) {
        if (shown[n]) ++shownFrames;
        if (n >= 20) { EXPECT_EQ(shown[n], shown[n - 20]) << n; }
    }
    EXPECT_EQ(shownFrames, 1000 / 20 * 11);
}

struct Step {
    uint8_t keys;
    int16_t row;
    int16_t sound, music, level;  // the settings after the step
};

constexpr int16_t kEasy = Difficulty::Easy, kNormal = Difficulty::Normal, kHard = Difficulty::Hard;

// Runs the steps one tick each and checks the cursor, the settings and what the sheet shows.
// The sheet is drawn before the cursor acts, so a change shows on the sheet one frame later.
class SettingsSteps : public SettingsTest {
protected:
    void Run(const std::vector<Step>& steps) {
        Step before{0, 0, 0, 1, kNormal};
        int n = 0;
        for (const Step& s : steps) {
            ++n;
            SCOPED_TRACE("step " + std::to_string(n));
            Tick(s.keys);
            ASSERT_EQ(world.screen, Screen::Settings);
            EXPECT_EQ(world.entities[world.focusIndex].kind, Kind::SettingsCursor);
            EXPECT_EQ(world.entities[world.focusIndex].y, s.row);
            EXPECT_EQ(world.soundOff, s.sound);
            EXPECT_EQ(world.musicOff, s.music);
            EXPECT_EQ(world.difficulty, s.level);
            const std::vector<BlitRecord> cursor = BlitsFrom(Kind::SettingsCursor);
            ASSERT_EQ(cursor.size(), 1u);
            EXPECT_EQ(cursor[0].dx, 100);
            EXPECT_EQ(cursor[0].dy, 60 + 50 * s.row);
            const std::vector<BlitRecord> sheet = BlitsFrom(Kind::SettingsSheet);
            ASSERT_GE(sheet.size(), 3u);
            const std::vector<Copy> values = SheetCopies(false, before.sound, before.music, before.level);
            ExpectCopies({sheet.end() - 3, sheet.end()}, {values.end() - 3, values.end()});
            before = s;
        }
    }
};

TEST_F(SettingsSteps, CursorMovesOneRowPerPressAndWraps) {
    Run({
        {0, 0, 0, 1, kNormal},
        {kKeyDown, 1, 0, 1, kNormal},
        {kKeyDown, 1, 0, 1, kNormal},  // held: no second move
        {0, 1, 0, 1, kNormal},
        {kKeyDown, 2, 0, 1, kNormal},
        {0, 2, 0, 1, kNormal},
        {kKeyDown, 0, 0, 1, kNormal},  // down from row 2 wraps to row 0
        {0, 0, 0, 1, kNormal},
        {kKeyUp, 2, 0, 1, kNormal},    // up from row 0 wraps to row 2
        {kKeyUp, 2, 0, 1, kNormal},
        {kKeyUp | kKeyDown, 2, 0, 1, kNormal},
        {0, 2, 0, 1, kNormal},
        {kKeyUp | kKeyDown, 1, 0, 1, kNormal},  // both: up acts
        {kKeyShift, 1, 0, 1, kNormal},          // Shift is no arrow: clears the latch
        {kKeyUp, 0, 0, 1, kNormal},
    });
}

TEST_F(SettingsSteps, EveryRowChangesItsSettingOncePerPress) {
    Run({
        // Sound effects: either key toggles.
        {kKeyRight, 0, 1, 1, kNormal},
        {kKeyRight, 0, 1, 1, kNormal},  // held: once only
        {0, 0, 1, 1, kNormal},
        {kKeyLeft, 0, 0, 1, kNormal},
        {0, 0, 0, 1, kNormal},
        {kKeyLeft, 0, 1, 1, kNormal},
        {0, 0, 1, 1, kNormal},
        // Music: stays off whatever is pressed.
        {kKeyDown, 1, 1, 1, kNormal},
        {0, 1, 1, 1, kNormal},
        {kKeyRight, 1, 1, 1, kNormal},
        {0, 1, 1, 1, kNormal},
        {kKeyLeft, 1, 1, 1, kNormal},
        {0, 1, 1, 1, kNormal},
        // Difficulty: Right goes 普通, 難しい, 易しい, 普通; Left the other way round.
        {kKeyDown, 2, 1, 1, kNormal},
        {0, 2, 1, 1, kNormal},
        {kKeyRight, 2, 1, 1, kHard},
        {kKeyRight, 2, 1, 1, kHard},
        {0, 2, 1, 1, kHard},
        {kKeyRight, 2, 1, 1, kEasy},
        {0, 2, 1, 1, kEasy},
        {kKeyRight, 2, 1, 1, kNormal},
        {0, 2, 1, 1, kNormal},
        {kKeyLeft, 2, 1, 1, kEasy},
        {kKeyLeft, 2, 1, 1, kEasy},
        {0, 2, 1, 1, kEasy},
        {kKeyLeft, 2, 1, 1, kHard},
        {0, 2, 1, 1, kHard},
        {kKeyLeft, 2, 1, 1, kNormal},
        {0, 2, 1, 1, kNormal},
    });
}

TEST_F(SettingsSteps, OnlyTheFirstHeldArrowActsAndTheLatchHoldsWhileAnyIsDown) {
    Run({
        {kKeyDown, 1, 0, 1, kNormal},
        {0, 1, 0, 1, kNormal},
        {kKeyDown, 2, 0, 1, kNormal},
        {0, 2, 0, 1, kNormal},
        {kKeyLeft | kKeyRight, 2, 0, 1, kEasy},  // Left before Right: one step back
        {kKeyRight, 2, 0, 1, kEasy},             // Left released, Right still held: latched
        {0, 2, 0, 1, kEasy},
        {kKeyUp | kKeyLeft, 1, 0, 1, kEasy},     // Up before Left: only the cursor moves
        {kKeyLeft, 1, 0, 1, kEasy},              // Up released, Left held: still nothing
        {kKeyLeft | kKeyRight, 1, 0, 1, kEasy},
        {0, 1, 0, 1, kEasy},
        {kKeyDown | kKeyRight, 2, 0, 1, kEasy},  // Down before Right
        {kKeyRight, 2, 0, 1, kEasy},
        {0, 2, 0, 1, kEasy},
        {kKeyDown, 0, 0, 1, kEasy},
        {kKeyRight | kKeyDown, 0, 0, 1, kEasy},  // latched by the Down that moved it
        {0, 0, 0, 1, kEasy},
        {kKeyRight | kKeyLeft, 0, 1, 1, kEasy},
    });
}

TEST_F(SettingsTest, SettingsSurviveTheReturnToTheTitleAndTheNextVisitStartsAfresh) {
    Tick(kKeyRight);   // sound off
    Tick();
    Tick(kKeyUp);      // row 2
    Tick();
    Tick(kKeyRight);   // hard
    Tick(kKeyCtrl);
    ASSERT_EQ(world.screen, Screen::Title);
    EXPECT_EQ(world.soundOff, 1);
    EXPECT_EQ(world.musicOff, 1);
    EXPECT_EQ(world.difficulty, kHard);
    Tick(kKeyDown);
    Tick(kKeyShift);
    ASSERT_EQ(world.screen, Screen::Settings);
    Tick();
    // The cursor on row 0 and the return line shown, with the values chosen before.
    EXPECT_EQ(world.entities[world.focusIndex].y, 0);
    EXPECT_EQ(BlitsFrom(Kind::SettingsCursor)[0].dy, 60);
    ExpectCopies(BlitsFrom(Kind::SettingsSheet), SheetCopies(true, 1, 1, kHard));
}

}  // namespace
