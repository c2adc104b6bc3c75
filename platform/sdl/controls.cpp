// The keyboard and the game pads, read through SDL.

#include "platform/controls.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/bindings.h"
#include "platform/files.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/sdl/sdl_start.h"

namespace {

static_assert(kKeyUp == 1 << static_cast<int>(Action::kUp) &&
              kKeyDown == 1 << static_cast<int>(Action::kDown) &&
              kKeyLeft == 1 << static_cast<int>(Action::kLeft) &&
              kKeyRight == 1 << static_cast<int>(Action::kRight) &&
              kKeyShift == 1 << static_cast<int>(Action::kFire) &&
              kKeyCtrl == 1 << static_cast<int>(Action::kBack) && kKeyCount == kGameKeyActions,
              "the first actions are the game's keys, in the order of their bits");

// Keys held when the options screen closed, which count as released until they are let go.
uint8_t ignoredUntilReleased = 0;

// Whether the key, or the other of its pair of modifiers, is down.
bool KeyDown(const Uint8* state, int32_t key) {
    if (key == kNoKey) return false;
    if (state[key]) return true;
    for (const SDL_Scancode right : {SDL_SCANCODE_RSHIFT, SDL_SCANCODE_RCTRL, SDL_SCANCODE_RALT,
                                     SDL_SCANCODE_RGUI}) {
        if (BoundFormOfKey(right) == key && state[right]) return true;
    }
    return false;
}

uint8_t ReadKeyboardKeys() {
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    if (state == nullptr) return 0;
    const Bindings& bindings = BindingsInUse();
    uint8_t keys = 0;
    for (int a = 0; a < kGameKeyActions; ++a) {
        if (KeyDown(state, bindings.keys[a])) keys |= static_cast<uint8_t>(1u << a);
    }
    return keys;
}

constexpr int kMaxPads = 8;
SDL_GameController* pads[kMaxPads] = {};
bool padsStarted = false;

std::string mappingsPath;

constexpr char kFileNotFound[] = "file not found";

// The mappings file's bytes, when it is a regular file no larger than kMaxPadMappingsBytes: a
// FIFO or a device is refused rather than waited on, a huge file before it is read.
bool ReadMappingsFile(std::vector<uint8_t>* bytes, std::string* reason) {
    return ReadCappedDataFile(mappingsPath, kMaxPadMappingsBytes, "mappings file", bytes, reason);
}

// Mappings read once the pad subsystem runs, before any pad is opened.
void AddGamePadMappings() {
    if (mappingsPath.empty()) return;
    std::vector<uint8_t> bytes;
    std::string reason;
    if (ReadMappingsFile(&bytes, &reason)) {
        if (bytes.empty()) return;
        SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (file != nullptr && SDL_GameControllerAddMappingsFromRW(file, 1) >= 0) return;
        reason = SDL_GetError();
    } else if (reason == kFileNotFound) {
        return;
    }
    std::fprintf(stderr, "nuinui: warning: cannot read the pad mappings \"%s\": %s; the pads go by SDL's own list\n",
                 SystemFormOfPath(mappingsPath).c_str(), reason.c_str());
}

SDL_Joystick* virtualPad = nullptr;
int virtualPadDevice = -1;

void OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* pad : pads) {
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
    }
    for (SDL_GameController*& pad : pads) {
        if (pad == nullptr) {
            pad = SDL_GameControllerOpen(deviceIndex);
            return;
        }
    }
}

void ClosePad(SDL_JoystickID id) {
    for (SDL_GameController*& pad : pads) {
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
    }
}

uint8_t StickKeys(Sint16 x, Sint16 y) {
    uint8_t keys = 0;
    if (x < -kStickDeadZone) keys |= kKeyLeft;
    if (x > kStickDeadZone) keys |= kKeyRight;
    if (y < -kStickDeadZone) keys |= kKeyUp;
    if (y > kStickDeadZone) keys |= kKeyDown;
    return keys;
}

uint8_t PadKeys(SDL_GameController* pad) {
    const Bindings& bindings = BindingsInUse();
    uint8_t keys = StickKeys(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                             SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    for (int a = 0; a < kGameKeyActions; ++a) {
        const int32_t button = bindings.buttons[a];
        if (button == kNoButton) continue;
        const auto physical = static_cast<SDL_GameControllerButton>(PhysicalButton(button));
        if (SDL_GameControllerGetButton(pad, physical)) keys |= static_cast<uint8_t>(1u << a);
    }
    return keys;
}

constexpr uint8_t kAllKeys = (1 << kKeyCount) - 1;

// The page's touch controls: what they hold now, and what they pressed since the last poll, so
// that a tap shorter than a tick is still seen by one tick.
uint8_t touchKeysHeld = 0;
uint8_t touchKeysSincePoll = 0;

uint8_t ReadTouchKeys() {
    const uint8_t keys = touchKeysHeld | touchKeysSincePoll;
    touchKeysSincePoll = 0;
    return keys;
}

uint8_t ReadPads() {
    uint8_t keys = 0;
    for (SDL_GameController* pad : pads) {
        if (pad) keys |= PadKeys(pad);
    }
    return keys;
}

// Which of the keyboard and the pads the player pressed last, from what each held at the poll
// before.
struct LastPress {
    uint8_t keyboard = 0;
    uint8_t padKeys = 0;
    bool byPad = false;
};
LastPress lastPress;

void NotePresses(uint8_t keyboard, uint8_t padKeys) {
    if ((padKeys & ~lastPress.padKeys) != 0) {
        lastPress.byPad = true;
    } else if ((keyboard & ~lastPress.keyboard) != 0) {
        lastPress.byPad = false;
    }
    lastPress.keyboard = keyboard;
    lastPress.padKeys = padKeys;
}

bool AnyPadOpen() {
    for (SDL_GameController* pad : pads) {
        if (pad) return true;
    }
    return false;
}

bool PadInUse() { return lastPress.byPad && AnyPadOpen(); }

uint8_t ReadKeys() {
    const uint8_t keyboard = ReadKeyboardKeys();
    const uint8_t padKeys = ReadPads();
    NotePresses(keyboard, padKeys);
    const uint8_t held = keyboard | padKeys | ReadTouchKeys();
    ignoredUntilReleased &= held;
    return held & ~ignoredUntilReleased;
}

void IgnoreHeldKeys() {
    ignoredUntilReleased = ReadKeyboardKeys() | ReadPads() | touchKeysHeld;
}

void OpenPads() {
    if (!padsStarted) {
        if (StartSdlSubsystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        padsStarted = true;
        AddGamePadMappings();
    }
    for (int device = 0; device < SDL_NumJoysticks(); ++device) OpenPad(device);
}

void ClosePads() {
    DetachVirtualGamePad();
    for (SDL_GameController*& pad : pads) {
        if (pad) SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    if (padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    padsStarted = false;
}

void PumpPadEvents() {
    SDL_Event event;
    SDL_PumpEvents();
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERDEVICEADDED,
                          SDL_CONTROLLERDEVICEREMOVED) > 0) {
        HandleGamePadEvent(event);
    }
    SDL_GameControllerUpdate();
}

}  // namespace

const ControlDevices kSdlControls{
    .readPlayerKeys = ReadKeys,
    .ignoreHeldKeysUntilReleased = IgnoreHeldKeys,
    .readGamePads = ReadPads,
    .gamePadInUse = PadInUse,
    .openGamePads = OpenPads,
    .closeGamePads = ClosePads,
    .pumpGamePadEvents = PumpPadEvents,
};

void HoldTouchKeys(uint8_t keys) {
    touchKeysHeld = keys & kAllKeys;
    touchKeysSincePoll |= touchKeysHeld;
}

void UseGamePadMappings(const std::string& path) { mappingsPath = path; }

bool HandleGamePadEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: OpenPad(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: ClosePad(event.cdevice.which); return true;
        default: return false;
    }
}

bool AttachVirtualGamePad() {
    OpenPads();
    if (!padsStarted || virtualPad) return virtualPad != nullptr;
    virtualPadDevice = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                 SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (virtualPadDevice < 0) return false;
    virtualPad = SDL_JoystickOpen(virtualPadDevice);
    PumpPadEvents();
    OpenPad(virtualPadDevice);
    return virtualPad != nullptr;
}

void DetachVirtualGamePad() {
    if (!virtualPad) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(virtualPad);
    ClosePad(id);
    SDL_JoystickClose(virtualPad);
    SDL_JoystickDetachVirtual(virtualPadDevice);
    virtualPad = nullptr;
    virtualPadDevice = -1;
    PumpPadEvents();
}

void SetVirtualGamePad(PadControl control, int16_t value) {
    if (!virtualPad) return;
    const auto button = [value](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(virtualPad, b, value ? SDL_PRESSED : SDL_RELEASED);
    };
    const auto axis = [value](SDL_GameControllerAxis a) {
        SDL_JoystickSetVirtualAxis(virtualPad, a, value);
    };
    switch (control) {
        case PadControl::A: button(SDL_CONTROLLER_BUTTON_A); break;
        case PadControl::B: button(SDL_CONTROLLER_BUTTON_B); break;
        case PadControl::X: button(SDL_CONTROLLER_BUTTON_X); break;
        case PadControl::Back: button(SDL_CONTROLLER_BUTTON_BACK); break;
        case PadControl::Start: button(SDL_CONTROLLER_BUTTON_START); break;
        case PadControl::DpadUp: button(SDL_CONTROLLER_BUTTON_DPAD_UP); break;
        case PadControl::DpadDown: button(SDL_CONTROLLER_BUTTON_DPAD_DOWN); break;
        case PadControl::DpadLeft: button(SDL_CONTROLLER_BUTTON_DPAD_LEFT); break;
        case PadControl::DpadRight: button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT); break;
        case PadControl::LeftX: axis(SDL_CONTROLLER_AXIS_LEFTX); break;
        case PadControl::LeftY: axis(SDL_CONTROLLER_AXIS_LEFTY); break;
    }
    PumpPadEvents();
}
