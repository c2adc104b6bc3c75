// No heap allocation while a screen runs. Once every picture has been read and every surface
// made at least once (pictures are decoded once per run and kept), the ticks of the title, the
// settings and the stage must allocate nothing. Excluded are the ticks that change screen and
// those that put a text on the message board: text is rasterised by the font library, which
// allocates, and that happens only when a text is shown, never per frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "alloc/counting_alloc.h"
#include "core/entity.h"
#include "core/kinds.h"
#include "host/autopilot.h"
#include "core/world.h"
#include "platform/controls.h"
#include "support/game_fixture.h"

namespace {

// What the game looks like between ticks, as far as telling a text-showing tick goes.
struct Moment {
    int16_t screen;
    int16_t stageClock;      // -1 off the stage
    int16_t companionPhase;  // -1 when there is none
    int16_t angelPhase;      // -1 when there is none
    bool captainDowned;
};

int16_t PhaseOfFirst(const World& world, int16_t kind) {
    for (int16_t i = world.entities[world.listHead].next; i != kNone; i = world.entities[i].next) {
        if (world.entities[i].kind == kind) return world.entities[i].phase;
    }
    return -1;
}

Moment Now(const World& world) {
    Moment m{world.screen, -1, PhaseOfFirst(world, Kind::Companion),
             PhaseOfFirst(world, Kind::Angel), world.bossLife < 0};
    for (int16_t i = world.entities[world.listHead].next; i != kNone; i = world.entities[i].next) {
        if (world.entities[i].kind == Kind::StageScript) m.stageClock = world.entities[i].tick;
    }
    return m;
}

constexpr int16_t kFalling = 2;

// Why the tick from `before` to `after` changed screen or showed a text; nullptr when it did
// neither.
const char* Excluded(const Moment& before, const Moment& after) {
    if (before.screen != after.screen) return "changed screen";
    if (before.stageClock == 0) return "the opening text";
    if (before.companionPhase == -1 && after.companionPhase != -1) return "the companion's greeting";
    if (before.companionPhase != kFalling && after.companionPhase == kFalling) return "the farewell";
    if (before.angelPhase == 0 && after.angelPhase == 1) return "the game-over text";
    if (!before.captainDowned && after.captainDowned) return "the clear text";
    return nullptr;
}

class NoAllocationTest : public GameTest {
protected:
    // One tick; counted unless it changes screen or shows a text.
    void CountedTick(uint8_t keys) {
        const Moment before = Now(world);
        StartCountingAllocations();
        Tick(keys);
        const AllocationCounts counts = StopCountingAllocations();
        const Moment after = Now(world);
        if (Excluded(before, after)) {
            ++excludedTicks;
            return;
        }
        ++countedTicks;
        if (counts.Total() == 0) return;
        total.news += counts.news;
        total.mallocs += counts.mallocs;
        if (report.empty()) {
            report = "first in tick " + std::to_string(countedTicks) + " of screen " +
                     std::to_string(before.screen) + " (stage clock " +
                     std::to_string(before.stageClock) + "):\n" + RecordedAllocationStacks();
        }
    }

    // A stage run by the autopilot until it is over or `ticks` have passed; Ctrl then ends it.
    // The angel is untouchable, so that every stage reaches the battleship.
    void PlayStage(int ticks, bool counted) {
        ResetAutopilot();
        for (int n = 0; n < ticks && world.screen == Screen::Game; ++n) {
            const uint8_t keys = AutopilotKeys(world);  // its look-ahead is not part of the tick
            if (counted) {
                CountedTick(keys);
            } else {
                Tick(keys);
            }
            // The angel came in this first tick.
            if (n == 0) world.entities[world.focusIndex].radius = 0;
        }
        if (world.screen == Screen::Game) Tick(kKeyCtrl);
        Tick(0);
    }

    void ExpectNone(const char* where) {
        EXPECT_EQ(total.Total(), 0) << where << ": " << total.news << " operator new and "
                                    << total.mallocs << " malloc calls in " << countedTicks
                                    << " ticks; " << report;
    }

    AllocationCounts total;
    std::string report;
    int countedTicks = 0;
    int excludedTicks = 0;
};

// The counters themselves: a check that sees no allocation must be able to see one.
TEST(CountingAllocatorTest, CountsWhatIsAllocatedAndWhere) {
    StartCountingAllocations();
    std::string* text = new std::string(100, 'x');
    void* block = CountsMallocs() ? std::malloc(64) : nullptr;
    // Keep the compiler from leaving the allocations out.
    asm volatile("" : : "g"(text), "g"(block) : "memory");
    const AllocationCounts counts = StopCountingAllocations();
    delete text;
    std::free(block);
    EXPECT_GE(counts.news, 2);  // the string and its characters
    if (CountsMallocs()) {
        EXPECT_GE(counts.mallocs, 1);
    }
    EXPECT_NE(RecordedAllocationStacks().find("CountsWhatIsAllocatedAndWhere"), std::string::npos)
        << RecordedAllocationStacks();

    StartCountingAllocations();
    const AllocationCounts none = StopCountingAllocations();
    EXPECT_EQ(none.Total(), 0);
}

TEST_F(NoAllocationTest, NoneWhileTheMenusRun) {
    StartUp(5);
    // The first pass: the title, a game to its end, back on the title.
    Ticks(100);
    Tick(kKeyShift);
    PlayStage(300, false);
    Ticks(10);

    for (int n = 0; n < 300; ++n) CountedTick(n % 40 == 0 ? kKeyDown : 0);
    ExpectNone("title");

    // To the settings (the cursor on its second row) and round every setting.
    while (world.entities[world.focusIndex].y != 1) {
        Tick(kKeyDown);
        Tick(0);
    }
    Tick(kKeyShift);
    ASSERT_EQ(world.screen, Screen::Settings);
    total = {};
    report.clear();
    constexpr uint8_t kPresses[] = {kKeyDown, kKeyRight, kKeyLeft, kKeyUp, kKeyRight};
    for (int n = 0; n < 300; ++n) CountedTick(n % 6 == 0 ? kPresses[n / 6 % 5] : 0);
    ExpectNone("settings");
    EXPECT_GT(countedTicks, 590);
}

TEST_F(NoAllocationTest, NoneWhileTheStageRuns) {
    StartUp(3);
    // The first pass reads every picture of the stage, the battleship's included.
    Ticks(100);
    Tick(kKeyShift);
    PlayStage(1500, false);
    Ticks(10);
    ASSERT_EQ(world.screen, Screen::Title);

    Tick(kKeyShift);
    ASSERT_EQ(world.screen, Screen::Game);
    PlayStage(1500, true);
    ExpectNone("stage");
    EXPECT_GT(countedTicks, 1173) << "the stage ended before the battleship came";
    EXPECT_LT(excludedTicks, 10);
}

}  // namespace
