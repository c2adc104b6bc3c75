// The null devices: a window that never opens, a sound device that hears nothing and controls
// that hold nothing. Nothing here touches SDL.

#include "platform/devices.h"

namespace {

constexpr char kHeadless[] = "headless: no window";

bool OpenNoWindow(const WindowSettings& /*settings*/, std::string* error) {
    if (error) *error = kHeadless;
    return false;
}
bool No() { return false; }
WindowFit NoFit() { return WindowFit{}; }
WindowEvents NoEvents() { return WindowEvents{}; }
void ShowNoFrame(const uint16_t* /*pixels*/) {}
void ShowNoNote(const std::string& /*note*/) {}
int32_t SmallestScale() { return 1; }
void SetNoScale(int32_t /*scale*/) {}
void SetNoFullscreen(bool /*on*/) {}
WindowPlace NoPlace() { return WindowPlace{}; }
std::string DescribeHeadless() { return "presentation: none, headless"; }
void Nothing() {}

// The null sound device opens at once and plays every effect to nobody.
bool OpenSilence(std::string* /*reason*/) { return true; }
void PlayNothing(const char* /*utf8Name*/) {}
void SetNoVolume(int32_t /*percent*/) {}

uint8_t NoKeys() { return 0; }

const WindowDevice kNullWindow{
    .open = OpenNoWindow,
    .isOpen = No,
    .chosenFit = NoFit,
    .pumpEvents = NoEvents,
    .pumpIdle = No,
    .presentFrame = ShowNoFrame,
    .showTitleNote = ShowNoNote,
    .largestScale = SmallestScale,
    .setScale = SetNoScale,
    .isFullscreen = No,
    .setFullscreen = SetNoFullscreen,
    .currentPlace = NoPlace,
    .describe = DescribeHeadless,
    .close = Nothing,
};
const SoundDevice kNullSound{
    .open = OpenSilence, .play = PlayNothing, .close = Nothing, .setVolume = SetNoVolume};
const ControlDevices kNullControls{
    .readPlayerKeys = NoKeys,
    .ignoreHeldKeysUntilReleased = Nothing,
    .readGamePads = NoKeys,
    .gamePadInUse = No,
    .openGamePads = Nothing,
    .closeGamePads = Nothing,
    .pumpGamePadEvents = Nothing,
};
const Devices kNullDevices{&kNullWindow, &kNullSound, &kNullControls};

}  // namespace

const Devices& NullDevices() { return kNullDevices; }
