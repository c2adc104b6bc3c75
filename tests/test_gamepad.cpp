// Game pads: a virtual pad plugged in through SDL's game-controller interface feeds the same
// key poll as the keyboard.

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/window.h"

namespace {

class GamePadTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOpen();
        ASSERT_TRUE(AttachVirtualGamePad());
    }
    void TearDown() override { CloseGamePads(); }
};

TEST_F(GamePadTest, StickLeansPastItsDeadZoneBeforeItCounts) {
    const struct {
        int16_t x, y;
        uint8_t keys;
    } cases[] = {
        {0, 0, 0},
        {kStickDeadZone, 0, 0},
        {kStickDeadZone + 1, 0, kKeyRight},
        {-kStickDeadZone, 0, 0},
        {static_cast<int16_t>(-kStickDeadZone - 1), 0, kKeyLeft},
        {0, 32767, kKeyDown},
        {0, -32768, kKeyUp},
        {-32768, 32767, kKeyLeft | kKeyDown},
    };
    for (const auto& c : cases) {
        SetVirtualGamePad(PadControl::LeftX, c.x);
        SetVirtualGamePad(PadControl::LeftY, c.y);
        EXPECT_EQ(ReadGamePads(), c.keys) << c.x << "," << c.y;
        EXPECT_EQ(ReadKeyboard(), c.keys) << "the pad feeds the same poll";
    }
}

TEST_F(GamePadTest, ButtonsAndDpadMapOntoTheKeys) {
    const struct {
        PadControl control;
        uint8_t key;
    } cases[] = {{PadControl::A, kKeyShift},         {PadControl::Back, kKeyCtrl},
                 {PadControl::DpadUp, kKeyUp},       {PadControl::DpadDown, kKeyDown},
                 {PadControl::DpadLeft, kKeyLeft},   {PadControl::DpadRight, kKeyRight},
                 {PadControl::Start, 0}};
    for (const auto& c : cases) {
        SetVirtualGamePad(c.control, 1);
        EXPECT_EQ(ReadGamePads(), c.key);
        SetVirtualGamePad(c.control, 0);
        EXPECT_EQ(ReadGamePads(), 0);
    }
}

TEST_F(GamePadTest, StickAndDpadTogether) {
    SetVirtualGamePad(PadControl::DpadLeft, 1);
    SetVirtualGamePad(PadControl::LeftX, 30000);
    SetVirtualGamePad(PadControl::LeftY, -30000);
    SetVirtualGamePad(PadControl::A, 1);
    EXPECT_EQ(ReadGamePads(), kKeyLeft | kKeyRight | kKeyUp | kKeyShift);
}

TEST_F(GamePadTest, UnpluggedPadHoldsNothing) {
    SetVirtualGamePad(PadControl::A, 1);
    EXPECT_EQ(ReadGamePads(), kKeyShift);
    DetachVirtualGamePad();
    EXPECT_EQ(ReadGamePads(), 0);
    ASSERT_TRUE(AttachVirtualGamePad());
    EXPECT_EQ(ReadGamePads(), 0);
}

}  // namespace
