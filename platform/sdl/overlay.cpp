// The options screen's place in the window: open or closed, its presses, its picture.

#include "platform/overlay.h"

#include <SDL.h>

#include <optional>

#include "platform/bindings.h"
#include "platform/frame_size.h"
#include "platform/controls.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/sdl/sdl_devices.h"

namespace {

// Keeps the options screen's one state and, while the screen is open, turns SDL's key, button and
// stick events into presses for the installed handlers. OverlayTakesEvent is the way in: it passes
// each press event to the function for its device, which fills an OverlayPress with code and
// meaning, and Press hands that on or leaves it to the window. Handlers have to be installed
// before OverlayOpen does anything. Pictures go out through the frame presenter, and closing puts
// the game's own frame back.
struct OverlayState {
    OverlayHandlers handlers;
    bool open = false;
    const uint16_t* gameFrame = nullptr;  // the frame on show when the screen opened
    // Where the left stick leans (-1, 0, 1 on each axis), so that each new lean is one press.
    int stickX = 0;
    int stickY = 0;
};

OverlayState overlay;
// Shown on closing when the screen opened before the game's first frame.
uint16_t blackFrame[kFrameWidth * kFrameHeight] = {};

// Both comparisons are strict, so a value exactly at the dead zone still counts as the middle.
int Lean(Sint16 value) {
    if (value < -kStickDeadZone) return -1;
    return value > kStickDeadZone ? 1 : 0;
}

// An action without a meaning here gives nullopt, which the callers turn into kNone.
std::optional<PressMeaning> MeaningOfAction(int action) {
    switch (static_cast<Action>(action)) {
        case Action::kUp: return PressMeaning::kUp;
        case Action::kDown: return PressMeaning::kDown;
        case Action::kLeft: return PressMeaning::kLeft;
        case Action::kRight: return PressMeaning::kRight;
        case Action::kFire: return PressMeaning::kChoose;
        case Action::kBack: return PressMeaning::kBack;
        case Action::kOptions: return PressMeaning::kClose;
        case Action::kFullscreen:
        case Action::kScreenshot: return PressMeaning::kWindow;
        default: return std::nullopt;
    }
}

// The fixed keys are tested before the player's bindings, so the arrows, Enter and Escape work
// this screen whatever they are bound to in the game.
PressMeaning MeaningOfKey(const SDL_Keysym& key) {
    switch (key.scancode) {
        case SDL_SCANCODE_UP: return PressMeaning::kUp;
        case SDL_SCANCODE_DOWN: return PressMeaning::kDown;
        case SDL_SCANCODE_LEFT: return PressMeaning::kLeft;
        case SDL_SCANCODE_RIGHT: return PressMeaning::kRight;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return (key.mod & KMOD_ALT) ? PressMeaning::kWindow : PressMeaning::kChoose;
        case SDL_SCANCODE_SPACE: return PressMeaning::kChoose;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_BACKSPACE: return PressMeaning::kBack;
        default: return MeaningOfAction(ActionOfKey(key.scancode)).value_or(PressMeaning::kNone);
    }
}

// The fixed buttons are matched on the swapped number, while the action is looked up by the number
// SDL sent.
PressMeaning MeaningOfButton(int32_t bound, int32_t physical) {
    switch (bound) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PressMeaning::kUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PressMeaning::kDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PressMeaning::kLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PressMeaning::kRight;
        case SDL_CONTROLLER_BUTTON_A: return PressMeaning::kChoose;
        case SDL_CONTROLLER_BUTTON_B: return PressMeaning::kBack;
        default: return MeaningOfAction(ActionOfButton(physical)).value_or(PressMeaning::kNone);
    }
}

// Anything but the first three bits reads as right, so callers must rule out zero first.
PressMeaning MeaningOfLean(int32_t keyBit) {
    switch (keyBit) {
        case kKeyUp: return PressMeaning::kUp;
        case kKeyDown: return PressMeaning::kDown;
        case kKeyLeft: return PressMeaning::kLeft;
        default: return PressMeaning::kRight;
    }
}

// True when the screen takes the press; the window keeps the presses that are its own unless
// the screen takes them.
bool Press(const OverlayPress& press) {
    const bool taken = overlay.handlers.pressed != nullptr && overlay.handlers.pressed(press);
    return taken || press.meaning != PressMeaning::kWindow;
}

// A stick that leans a new way is a press that way; coming back to the middle is none.
void TakeStickMotion(const SDL_ControllerAxisEvent& motion) {
    const int lean = Lean(motion.value);
    int32_t keyBit = 0;
    if (motion.axis == SDL_CONTROLLER_AXIS_LEFTX && lean != overlay.stickX) {
        // The middle is stored too, or a second push the same way would go unnoticed. Leans of 0,
        // 1, 1, 0, 1 give two presses to the right.
        overlay.stickX = lean;
        if (lean != 0) keyBit = lean < 0 ? kKeyLeft : kKeyRight;
    } else if (motion.axis == SDL_CONTROLLER_AXIS_LEFTY && lean != overlay.stickY) {
        overlay.stickY = lean;
        if (lean != 0) keyBit = lean < 0 ? kKeyUp : kKeyDown;
    }
    if (keyBit == 0) return;
    OverlayPress press;
    press.from = OverlayPress::From::Stick;
    press.code = keyBit;
    press.meaning = MeaningOfLean(keyBit);
    Press(press);
}

bool TakeKey(const SDL_KeyboardEvent& key) {
    OverlayPress press;
    press.from = OverlayPress::From::Key;
    press.code = key.keysym.scancode;
    press.meaning = MeaningOfKey(key.keysym);
    press.escape = IsEscapeKey(press.code);
    press.repeat = key.repeat != 0;
    return Press(press);
}

void Release(OverlayPress::From from, int32_t code) {
    if (overlay.handlers.released == nullptr) return;
    OverlayPress release;
    release.from = from;
    release.code = code;
    overlay.handlers.released(release);
}

bool TakeButton(const SDL_ControllerButtonEvent& button) {
    OverlayPress press;
    press.from = OverlayPress::From::Button;
    press.code = PhysicalButton(button.button);  // the swap is its own inverse
    press.meaning = MeaningOfButton(press.code, button.button);
    return Press(press);
}

}  // namespace

void OverlayInstall(const OverlayHandlers& handlers) { overlay.handlers = handlers; }

bool OverlayIsOpen() { return overlay.open; }

void OverlayOpen(const uint16_t* frameOnShow) {
    if (overlay.open || overlay.handlers.opened == nullptr) return;
    // Set before the handler runs, because OverlayShow drops pictures while the screen is closed.
    overlay.open = true;
    // Only the pointer is kept, so the frame must stay valid until the screen closes; null is
    // allowed.
    overlay.gameFrame = frameOnShow;
    overlay.stickX = 0;
    overlay.stickY = 0;
    overlay.handlers.opened(frameOnShow);
}

void OverlayShow(const uint16_t* pixels) {
    if (overlay.open) PresenterShowFrame(pixels);
}

void OverlayClose() {
    if (!overlay.open) return;
    overlay.open = false;
    PresenterShowFrame(overlay.gameFrame ? overlay.gameFrame : blackFrame);
    IgnoreHeldKeysUntilReleased();
}

bool OverlayTakesEvent(const SDL_Event& event) {
    if (!overlay.open) return false;
    switch (event.type) {
        case SDL_KEYDOWN: return TakeKey(event.key);
        case SDL_CONTROLLERBUTTONDOWN: return TakeButton(event.cbutton);
        case SDL_CONTROLLERAXISMOTION: TakeStickMotion(event.caxis); return true;
        case SDL_KEYUP: Release(OverlayPress::From::Key, event.key.keysym.scancode); return true;
        case SDL_CONTROLLERBUTTONUP:
            Release(OverlayPress::From::Button, PhysicalButton(event.cbutton.button));
            return true;
        default: return false;
    }
}
