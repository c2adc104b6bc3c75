// Game pads: a virtual pad plugged in through SDL's game-controller interface feeds the same
// key poll as the keyboard.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "platform/bindings.h"
#include "platform/controls.h"
#include "support/game_fixture.h"
#include "platform/devices.h"

namespace {

class GamePadTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseDevices(SdlDevices());
        ASSERT_TRUE(AttachVirtualGamePad());
    }
    void TearDown() override {
        CloseGamePads();
        UseBindings(DefaultBindings());
    }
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
        EXPECT_EQ(ReadPlayerKeys(), c.keys) << "the pad feeds the same poll";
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

// The player's buttons reach the same poll: a button bound to fire is Shift, the one it
// replaced is nothing; with confirm and back swapped the east face button is the south one.
TEST_F(GamePadTest, BoundButtonsAndTheSwapReachThePoll) {
    Bindings bindings = DefaultBindings();
    BindButton(&bindings, Action::kFire, 2);  // X (Square)
    const struct {
        bool swap;
        PadControl control;
        uint8_t key;
    } cases[] = {
        {false, PadControl::A, 0},         {false, PadControl::X, kKeyShift},
        {false, PadControl::B, 0},         {true, PadControl::X, kKeyShift},
        {true, PadControl::Back, kKeyCtrl},
    };
    for (const auto& c : cases) {
        bindings.swapConfirmBack = c.swap;
        UseBindings(bindings);
        SetVirtualGamePad(c.control, 1);
        EXPECT_EQ(ReadGamePads(), c.key) << static_cast<int>(c.control) << " swap " << c.swap;
        SetVirtualGamePad(c.control, 0);
    }
    UseBindings(Bindings{DefaultBindings().keys, DefaultBindings().buttons, true});
    SetVirtualGamePad(PadControl::B, 1);
    EXPECT_EQ(ReadGamePads(), kKeyShift) << "swapped, B does what A did";
    SetVirtualGamePad(PadControl::B, 0);
    SetVirtualGamePad(PadControl::A, 1);
    EXPECT_EQ(ReadGamePads(), 0) << "and A what B did: nothing in the game";
}

// A button still held when the options screen closes does not reach the game until it is let
// go and pressed again.
TEST_F(GamePadTest, AButtonHeldAcrossTheOptionsScreenWaitsForItsRelease) {
    SetVirtualGamePad(PadControl::A, 1);
    IgnoreHeldKeysUntilReleased();
    EXPECT_EQ(ReadPlayerKeys(), 0);
    SetVirtualGamePad(PadControl::DpadUp, 1);
    EXPECT_EQ(ReadPlayerKeys(), kKeyUp) << "a fresh press counts at once";
    SetVirtualGamePad(PadControl::A, 0);
    EXPECT_EQ(ReadPlayerKeys(), kKeyUp);
    SetVirtualGamePad(PadControl::A, 1);
    EXPECT_EQ(ReadPlayerKeys(), kKeyUp | kKeyShift);
}

// A pad missing from SDL's own list is described in gamecontrollerdb.txt beside the settings
// file: read as the pads start. A file that is there but cannot be read is warned of.
TEST(GamePadMappings, TheSettingsFoldersFileIsReadAsThePadsStart) {
    constexpr char kGuid[] = "03000000aabbccddeeff001122330000";
    const std::string path = TempPath("gamecontrollerdb.txt");
    WriteFile(path, std::string(kGuid) + ",Nuinui Test Pad,a:b0,b:b1,start:b7,platform:" +
                        SDL_GetPlatform() + ",\n");
    UseDevices(SdlDevices());
    CloseGamePads();
    UseGamePadMappings(path);
    OpenGamePads();
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(kGuid));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Nuinui Test Pad"), std::string::npos);
    SDL_free(mapping);
    CloseGamePads();

    const std::string folder = TempPath("a-folder");
    std::filesystem::create_directories(folder);
    UseGamePadMappings(folder);
    testing::internal::CaptureStderr();
    OpenGamePads();
    const std::string warned = testing::internal::GetCapturedStderr();
    EXPECT_NE(warned.find("nuinui: warning: cannot read the pad mappings \"" + folder + "\": not a file"),
              std::string::npos)
        << warned;
    CloseGamePads();
    UseGamePadMappings(TempPath("none-here.txt"));
    testing::internal::CaptureStderr();
    OpenGamePads();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no file, no word";
    CloseGamePads();
    UseGamePadMappings("");
}

// A mappings file larger than any list of pads is refused before it is read (a sparse file of
// 2 GiB took seconds and gigabytes before the first frame), with a warning naming it; the pads
// go by SDL's own list. One of the largest size allowed is read.
TEST(GamePadMappings, AMappingsFileTooLargeIsRefusedUnread) {
    constexpr char kGuid[] = "03000000aabbccddeeff001122330001";
    const std::string path = TempPath("gamecontrollerdb.txt");
    const std::string line = std::string(kGuid) + ",Nuinui Large Pad,a:b0,platform:" + SDL_GetPlatform() + ",\n";
    const struct {
        int64_t size;
        bool read;
    } cases[] = {{kMaxPadMappingsBytes, true}, {kMaxPadMappingsBytes + 1, false}, {int64_t{2} << 30, false}};
    UseDevices(SdlDevices());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        WriteFile(path, line);
        std::filesystem::resize_file(path, static_cast<uintmax_t>(c.size));  // the rest a hole
        CloseGamePads();
        UseGamePadMappings(path);
        testing::internal::CaptureStderr();
        OpenGamePads();
        const std::string warned = testing::internal::GetCapturedStderr();
        char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(kGuid));
        EXPECT_EQ(mapping != nullptr, c.read);
        SDL_free(mapping);
        const std::string warning = "nuinui: warning: cannot read the pad mappings \"" + path +
                                    "\": too large (" + std::to_string(c.size) + " bytes";
        if (c.read) {
            EXPECT_EQ(warned, "");
        } else {
            EXPECT_EQ(warned.rfind(warning, 0), 0u) << warned;
        }
        CloseGamePads();
    }
    std::filesystem::remove(path);
    UseGamePadMappings("");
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
