// The page's touch controls feed the same key poll as the keyboard and the pads: what they hold
// is read every tick, and a tap that begins and ends between two polls is still read once.

#include <gtest/gtest.h>

#include <vector>

#include "platform/controls.h"
#include "platform/devices.h"

namespace {

class TouchKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseDevices(SdlDevices());
        ClearTouchKeys();
    }
    void TearDown() override { ClearTouchKeys(); }

    static void ClearTouchKeys() {
        HoldTouchKeys(0);
        ReadPlayerKeys();
    }
};

TEST_F(TouchKeysTest, WhatTheControlsHoldBetweenPollsIsWhatThePollsRead) {
    struct Step {
        std::vector<uint8_t> heldBeforePoll;  // what the controls say, in order, before a poll
        uint8_t polled;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"nothing held", {{{}, 0}, {{0}, 0}}},
        {"fire held over several ticks",
         {{{kKeyShift}, kKeyShift}, {{}, kKeyShift}, {{}, kKeyShift}, {{0}, 0}}},
        {"a diagonal and fire at once",
         {{{kKeyUp | kKeyRight | kKeyShift}, kKeyUp | kKeyRight | kKeyShift}}},
        {"a tap between two polls is read once",
         {{{kKeyShift, 0}, kKeyShift}, {{}, 0}}},
        {"a finger that slides from one direction to the next",
         {{{kKeyLeft}, kKeyLeft}, {{kKeyLeft | kKeyUp, kKeyUp}, kKeyLeft | kKeyUp}, {{}, kKeyUp}}},
        {"keys outside the game's six are dropped", {{{0xFF}, 0x3F}, {{0}, 0}}},
    };
    for (const auto& c : cases) {
        ClearTouchKeys();
        int poll = 0;
        for (const Step& step : c.steps) {
            for (const uint8_t keys : step.heldBeforePoll) HoldTouchKeys(keys);
            EXPECT_EQ(ReadPlayerKeys(), step.polled) << c.name << ", poll " << poll;
            ++poll;
        }
    }
}

}  // namespace
