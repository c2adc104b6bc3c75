// The 16-bit per-frame counters at their limit, in the real frame loop: each screen is started
// with its counters just short of 32767 and run well past it. What is drawn must go on exactly
// as if the counter were unbounded, the stage clock must hold and never replay the opening, and
// no field may leave its range. (In the sanitizer build a signed overflow in the arithmetic
// would end the test as well.)

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/entity.h"
#include "core/invariants.h"
#include "core/kinds.h"
#include "core/numeric.h"
#include "core/world.h"
#include "platform/controls.h"
#include "presentation/draw.h"
#include "presentation/message.h"
#include "presentation/sprites.h"
#include "support/game_fixture.h"

namespace {

constexpr int32_t kNearLimit = 32700;
constexpr int kPastLimit = 400;  // ticks run from kNearLimit: well past 32767

class LimitsTest : public GameTest {
protected:
    int16_t Only(int16_t kind) {
        const std::vector<int16_t> found = LiveOfKind(kind);
        EXPECT_EQ(found.size(), 1u) << KindName(kind);
        return found.empty() ? kNone : found[0];
    }

    // Starts a game and runs it past its opening (the board parked, the clock past 80) with an
    // angel that nothing can strike.
    void StartStage() {
        StartUp(11);
        Tick(kKeyShift);
        ASSERT_EQ(world.screen, Screen::Game);
        Tick();
        world.entities[world.focusIndex].radius = 0;
        Ticks(100);
        ASSERT_EQ(world.screen, Screen::Game);
    }

    void ExpectPoolSound() {
        std::string problem;
        EXPECT_TRUE(CheckPoolInvariants(world, &problem)) << problem;
    }
};

// The prompt flashes while round(t / 10) is odd and shows its second line while round(t / 80)
// is odd; the sheet's return line shows while round(t / 10) is even. t counts on for ever.
TEST_F(LimitsTest, MenuBlinkingGoesOnAsIfTheCountersWereUnbounded) {
    StartUp(1);
    const int16_t prompt = Only(Kind::TitlePrompt);
    world.entities[prompt].tick = kNearLimit;
    for (int n = 1; n <= kPastLimit; ++n) {
        Tick();
        const int64_t t = kNearLimit + n;
        const bool flashing = RoundHalfEven(static_cast<double>(t) / 10.0) % 2 == 1;
        const bool secondLine = RoundHalfEven(static_cast<double>(t) / 80.0) % 2 == 1;
        const std::vector<BlitRecord> drawn = BlitsFrom(Kind::TitlePrompt);
        ASSERT_EQ(drawn.size(), flashing ? 1u : 0u) << "title tick " << t;
        if (flashing) {
            EXPECT_EQ(drawn[0].sy, secondLine ? 40 : 0) << "title tick " << t;
        }
        ASSERT_GE(world.entities[prompt].tick, 0);
    }

    // Down, then Shift: the settings.
    Tick(kKeyDown);
    Tick();
    Tick(kKeyShift);
    ASSERT_EQ(world.screen, Screen::Settings);
    const int16_t sheet = Only(Kind::SettingsSheet);
    world.entities[sheet].tick = kNearLimit;
    for (int n = 1; n <= kPastLimit; ++n) {
        Tick();
        const int64_t t = kNearLimit + n;
        const bool returnLine = RoundHalfEven(static_cast<double>(t) / 10.0) % 2 == 0;
        int returnLineCopies = 0;
        for (const BlitRecord& b : BlitsFrom(Kind::SettingsSheet)) {
            if (b.sx == 0 && b.sy == 60) ++returnLineCopies;
        }
        ASSERT_EQ(returnLineCopies, returnLine ? 1 : 0) << "settings tick " << t;
        ASSERT_GE(world.entities[sheet].tick, 0);
    }
    ExpectPoolSound();
}

// Past 32767 the stage clock stays in the standstill: no scroll, no second opening (no new
// angel, board or score display, no text on the board, the board where it was parked), and the
// clock itself holds at 32767 rather than wrapping round to the opening or the open sky.
TEST_F(LimitsTest, StageClockHoldsInTheStandstill) {
    StartStage();
    const int16_t script = Only(Kind::StageScript);
    const int16_t angel = Only(Kind::Angel);
    const int16_t board = world.messageIndex;
    const int16_t boardX = world.entities[board].x;
    const int16_t boardY = world.entities[board].y;
    ASSERT_EQ(world.sprites[kMessageSlot].refs, 0) << "the opening text is still up";
    world.entities[script].tick = kNearLimit;
    for (int n = 1; n <= kPastLimit; ++n) {
        Tick();
        ASSERT_EQ(world.screen, Screen::Game);
        const int16_t clock = world.entities[script].tick;
        ASSERT_EQ(clock, std::min<int32_t>(kNearLimit + n, 32767));
        ASSERT_EQ(world.scrollX, 0) << "clock " << clock;
        ASSERT_EQ(world.scrollY, 0) << "clock " << clock;
    }
    EXPECT_EQ(Only(Kind::Angel), angel);
    Only(Kind::Message);
    Only(Kind::ScoreBoard);
    EXPECT_EQ(world.messageIndex, board);
    EXPECT_EQ(world.entities[board].x, boardX);
    EXPECT_EQ(world.entities[board].y, boardY);
    EXPECT_EQ(world.sprites[kMessageSlot].refs, 0) << "a text was shown again";
    EXPECT_TRUE(LiveOfKind(Kind::Battleship).empty());
    ExpectPoolSound();
}

// The angel's and the companion's ticks only pick a frame (of three and of two): across the
// limit the frames shown keep their order without a skip.
TEST_F(LimitsTest, AnimationsKeepTheirFramesAcrossTheLimit) {
    StartStage();
    const int16_t angel = Only(Kind::Angel);
    world.loveCount = 21;  // the companion comes in the next frame
    Tick();
    const int16_t companion = Only(Kind::Companion);
    world.entities[angel].tick = kNearLimit;
    world.entities[companion].tick = kNearLimit;
    const int32_t companionFrame = 96;
    for (int n = 1; n <= kPastLimit && world.entities[companion].kind == Kind::Companion; ++n) {
        Tick();
        ASSERT_EQ(world.screen, Screen::Game);
        // The angel counts before it draws, the companion after.
        const int64_t angelTick = kNearLimit + n;
        const int64_t companionTick = kNearLimit + n - 1;
        const std::vector<BlitRecord> angelDrawn = BlitsFrom(Kind::Angel);
        ASSERT_EQ(angelDrawn.size(), 1u);
        EXPECT_EQ(angelDrawn[0].sx,
                  StripFrameX(world, Kind::Angel, 3, static_cast<int32_t>(angelTick % 3)))
            << angelTick;
        const std::vector<BlitRecord> companionDrawn = BlitsFrom(Kind::Companion);
        ASSERT_EQ(companionDrawn.size(), 1u);
        EXPECT_EQ(companionDrawn[0].sx, companionTick % 2 * companionFrame) << companionTick;
        ASSERT_GT(world.entities[angel].tick, 0);
        ASSERT_GE(world.entities[companion].tick, 0);
    }
    ExpectPoolSound();
}

}  // namespace
