// The null devices, which headless runs, the tests and the benchmarks use: every service of the
// window, the sound and the controls answers at once, holds nothing, and starts no part of SDL.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/controls.h"
#include "platform/devices.h"
#include "platform/sound.h"
#include "platform/window.h"

namespace {

class NullDevicesTest : public ::testing::Test {
protected:
    void SetUp() override { UseDevices(NullDevices()); }
    void TearDown() override { UseDevices(SdlDevices()); }
};

TEST_F(NullDevicesTest, EveryServiceAnswersWithoutStartingSdl) {
    const Uint32 startedBefore = SDL_WasInit(SDL_INIT_EVERYTHING);
    std::string error;
    WindowOpen(WindowSettings{}, &error);
    EXPECT_FALSE(WindowIsOpen());
    const WindowEvents events = WindowPumpEvents();
    EXPECT_FALSE(events.closed);
    EXPECT_FALSE(WindowPumpIdle());
    const uint16_t pixels[1] = {0};
    WindowPresentFrame(pixels);
    WindowShowTitleNote("note");
    WindowSetScale(3);
    WindowSetFullscreen(true);
    EXPECT_FALSE(WindowIsFullscreen());
    EXPECT_EQ(WindowDescribe(), "presentation: none, headless");

    std::string reason;
    EXPECT_TRUE(SoundOpen(&reason)) << reason;
    SoundSetVolume(50);
    SoundPlay("any");
    SoundClose();

    OpenGamePads();
    PumpGamePadEvents();
    EXPECT_EQ(ReadPlayerKeys(), 0);
    EXPECT_EQ(ReadGamePads(), 0);
    EXPECT_FALSE(GamePadInUse());
    IgnoreHeldKeysUntilReleased();
    CloseGamePads();
    WindowClose();

    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), startedBefore);
    EXPECT_TRUE(NullDevicesInUse());
}

}  // namespace
