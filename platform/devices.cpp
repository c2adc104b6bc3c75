// The devices in use, and window.h's, sound.h's and controls.h's functions handed to them.

#include "platform/devices.h"

#include "platform/controls.h"
#include "platform/sound.h"
#include "platform/window.h"

namespace {

// Forwards each window, sound and control call through a table of function pointers, so one set of
// devices can stand in for another. UseDevices stores which set is in use; if a call comes first,
// Current settles on SDL's. The choice is looked up afresh on every call, so a later UseDevices
// redirects all calls after it.
const Devices* inUse = nullptr;

const Devices& Current() {
    // Even a query such as NullDevicesInUse ends up here, so asking before choosing already
    // selects SDL.
    if (inUse == nullptr) inUse = &SdlDevices();
    return *inUse;
}

const WindowDevice& Window() { return *Current().window; }
const SoundDevice& Sound() { return *Current().sound; }
const ControlDevices& Controls() { return *Current().controls; }

}  // namespace

void UseDevices(const Devices& devices) { inUse = &devices; }
bool NullDevicesInUse() { return &Current() == &NullDevices(); }

bool WindowOpen(const WindowSettings& settings, std::string* error) {
    return Window().open(settings, error);
}
bool WindowIsOpen() { return Window().isOpen(); }
WindowFit WindowChosenFit() { return Window().chosenFit(); }
WindowEvents WindowPumpEvents() { return Window().pumpEvents(); }
bool WindowPumpIdle() { return Window().pumpIdle(); }
void WindowPresentFrame(const uint16_t* pixels) { Window().presentFrame(pixels); }
void WindowShowTitleNote(const std::string& note) { Window().showTitleNote(note); }
int32_t WindowLargestScale() { return Window().largestScale(); }
void WindowSetScale(int32_t scale) { Window().setScale(scale); }
bool WindowIsFullscreen() { return Window().isFullscreen(); }
void WindowSetFullscreen(bool on) { Window().setFullscreen(on); }
WindowPlace WindowCurrentPlace() { return Window().currentPlace(); }
std::string WindowDescribe() { return Window().describe(); }
void WindowClose() { Window().close(); }

bool SoundOpen(std::string* reason) { return Sound().open(reason); }
void SoundPlay(const char* utf8Name) { Sound().play(utf8Name); }
void SoundClose() { Sound().close(); }
void SoundSetVolume(int32_t percent) { Sound().setVolume(percent); }

uint8_t ReadPlayerKeys() { return Controls().readPlayerKeys(); }
void IgnoreHeldKeysUntilReleased() { Controls().ignoreHeldKeysUntilReleased(); }
uint8_t ReadGamePads() { return Controls().readGamePads(); }
bool GamePadInUse() { return Controls().gamePadInUse(); }
void OpenGamePads() { Controls().openGamePads(); }
void CloseGamePads() { Controls().closeGamePads(); }
void PumpGamePadEvents() { Controls().pumpGamePadEvents(); }
