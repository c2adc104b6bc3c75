// The title screen in this process: the prompt's blinking, the cursor's rows and latch, the
// title picture's place and the sparkles over it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entity.h"
#include "core/kinds.h"
#include "core/numeric.h"
#include "core/random.h"
#include "core/world.h"
#include "platform/controls.h"
#include "presentation/sprites.h"
#include "support/game_fixture.h"

namespace {

class TitleTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartUp(5);
    }
};

enum class Prompt { Dark, First, Second };

// What the prompt shows in frame n of the title (its first update is frame 1): the first line
// in frames 1-4 and 16-24, then from frame 36 a 9-frame flash every 20 frames, four flashes of
// the second line, four of the first, and so on.
Prompt ExpectedPrompt(int n) {
    if (n <= 4 || (n >= 16 && n <= 24)) return Prompt::First;
    if (n < 36) return Prompt::Dark;
    const int sinceFlash = (n - 36) % 20;
    if (sinceFlash >= 9) return Prompt::Dark;
    const int flash = (n - 36) / 20;
    return (flash / 4) % 2 == 0 ? Prompt::Second : Prompt::First;
}

TEST_F(TitleTest, PromptBlinksItsTwoLinesByTheTable) {
    const int32_t width = world.sprites[Kind::TitlePrompt].width;
    for (int n = 1; n <= 200; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        Tick();
        const std::vector<BlitRecord> drawn = BlitsFrom(Kind::TitlePrompt);
        const Prompt want = ExpectedPrompt(n);
        if (want == Prompt::Dark) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u);
        const bool first = want == Prompt::First;
        EXPECT_EQ(drawn[0].dx, first ? 170 : 130);
        EXPECT_EQ(drawn[0].dy, 400);
        EXPECT_EQ(drawn[0].w, width);
        EXPECT_EQ(drawn[0].h, 40);
        EXPECT_EQ(drawn[0].sx, 0);
        EXPECT_EQ(drawn[0].sy, first ? 0 : 40);
        EXPECT_EQ(drawn[0].key, 1);
    }
}

TEST_F(TitleTest, PromptKeepsItsPatternPastTheCounterLimit) {
    // Far into a long stay, across the point where the 16-bit counter would run out, the
    // prompt still flashes 9 frames in 20 and changes line every 160.
    const int16_t prompt = LiveOfKind(Kind::TitlePrompt)[0];
    world.entities[prompt].tick = 31600;
    std::vector<int32_t> shownAt;  // dx of the line shown, 0 when dark
    for (int n = 0; n < 1400; ++n) {
        Tick();
        EXPECT_GE(world.entities[prompt].tick, 0);
        const std::vector<BlitRecord> drawn = BlitsFrom(Kind::TitlePrompt);
        shownAt.push_back(drawn.empty() ? 0 : drawn[0].dx);
    }
    int flashFrames = 0;
    for (size_t n = 0; n < shownAt.size(); ++n) {
        if (shownAt[n] != 0) ++flashFrames;
        if (n >= 160) { EXPECT_EQ(shownAt[n], shownAt[n - 160]) << n; }
        if (n >= 20) { EXPECT_EQ(shownAt[n] != 0, shownAt[n - 20] != 0) << n; }
    }
    EXPECT_EQ(flashFrames, 1400 / 20 * 9);
}

struct CursorStep {
    uint8_t keys;
    int16_t row;
};

TEST_F(TitleTest, CursorMovesOneRowPerPressAndWraps) {
    const CursorStep steps[] = {
        {0, 0},
        {kKeyDown, 1},
        {kKeyDown, 1},             // still held: no second move
        {kKeyDown | kKeyUp, 1},    // still latched
        {0, 1},
        {kKeyDown, 0},             // down from row 1 wraps to row 0
        {0, 0},
        {kKeyUp, 1},               // up from row 0 wraps to row 1
        {kKeyUp, 1},
        {kKeyLeft, 1},             // other keys clear the latch but move nothing
        {kKeyUp | kKeyDown, 0},    // both: up acts, once
        {kKeyUp | kKeyDown, 0},
        {kKeyRight, 0},
        {0, 0},
        {kKeyDown | kKeyLeft, 1},
    };
    const int32_t width = world.sprites[Kind::TitleCursor].width;
    int n = 0;
    for (const CursorStep& s : steps) {
        ++n;
        SCOPED_TRACE("step " + std::to_string(n));
        Tick(s.keys);
        ASSERT_EQ(world.screen, Screen::Title);
        EXPECT_EQ(world.entities[world.focusIndex].kind, Kind::TitleCursor);
        EXPECT_EQ(world.entities[world.focusIndex].y, s.row);
        const std::vector<BlitRecord> drawn = BlitsFrom(Kind::TitleCursor);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].dx, 120);
        EXPECT_EQ(drawn[0].dy, 270 + 25 * s.row);
        // The angel strip's frames run 1, 2, 0 from the first frame.
        const int k = n % 3;
        EXPECT_EQ(drawn[0].w, RoundHalfEven(width / 3.0));
        EXPECT_EQ(drawn[0].sx, RoundHalfEven(width / 3.0 * k));
        EXPECT_EQ(drawn[0].h, world.sprites[Kind::TitleCursor].height);
        EXPECT_EQ(drawn[0].key, 1);
    }
}

TEST_F(TitleTest, TitlePictureIsCentredAndTheOnlyOpaqueBlit) {
    const int16_t real = world.sprites[Kind::TitleLogo].width;
    struct Case {
        int16_t width;
        int32_t x;
    };
    // Odd spare widths round to the even neighbour: 119.5 to 120, 118.5 to 118, 120.5 to 120.
    const Case cases[] = {{400, 120}, {401, 120}, {403, 118}, {399, 120}, {640, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        world.sprites[Kind::TitleLogo].width = c.width;
        Tick();
        const std::vector<BlitRecord> logo = BlitsFrom(Kind::TitleLogo);
        ASSERT_EQ(logo.size(), 1u);
        EXPECT_EQ(logo[0].dx, c.x);
        EXPECT_EQ(logo[0].dy, 30);
        EXPECT_EQ(logo[0].w, c.width);
        EXPECT_EQ(logo[0].h, world.sprites[Kind::TitleLogo].height);
        EXPECT_EQ(logo[0].sx, 0);
        EXPECT_EQ(logo[0].sy, 0);
        EXPECT_EQ(logo[0].key, 0);
        for (const BlitRecord& b : BlitsOf(list)) {
            if (b.slot != Kind::TitleLogo) {
                EXPECT_EQ(b.key, 1);
            }
        }
    }
    world.sprites[Kind::TitleLogo].width = real;
    Tick();
    EXPECT_EQ(BlitsFrom(Kind::TitleLogo)[0].dx, RoundHalfEven((640 - real) / 2.0));
}

TEST_F(TitleTest, SparklesAreBornOneInTwentyAtTheirTwoDrawnCoordinates) {
    // Each frame the logo draws the chance, then x, then y; nothing else on the title draws.
    int born = 0;
    for (int n = 1; n <= 400; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const RandomState saved = world.random;
        const bool sparkle = Floor(Random(world.random) * 20) == 0;
        int32_t x = 0, y = 0;
        if (sparkle) {
            x = Floor(Random(world.random) * 440) + 100;
            y = Floor(Random(world.random) * 300) + 20;
        }
        world.random = saved;
        Tick();
        EXPECT_EQ(world.random.drawn - saved.drawn, sparkle ? 3 : 1);
        std::vector<int16_t> newborn;
        for (int16_t i : LiveOfKind(Kind::Sparkle)) {
            if (world.entities[i].tick == 1) newborn.push_back(i);
        }
        ASSERT_EQ(newborn.size(), sparkle ? 1u : 0u);
        if (!sparkle) continue;
        ++born;
        EXPECT_EQ(world.entities[newborn[0]].x, x);
        EXPECT_EQ(world.entities[newborn[0]].y, y);
    }
    EXPECT_GT(born, 5);
}

}  // namespace
