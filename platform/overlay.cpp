// The options screen's place in the window: open or closed, its presses, its picture.

#include "platform/overlay.h"

#include <SDL.h>

#include "platform/frame_size.h"
#include "platform/keys.h"
#include "platform/presentation.h"

namespace {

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

int Lean(Sint16 value) {
    if (value < -kStickDeadZone) return -1;
    return value > kStickDeadZone ? 1 : 0;
}

bool Press(const OverlayPress& press) {
    return overlay.handlers.pressed != nullptr && overlay.handlers.pressed(press);
}

// A stick that leans a new way is a press that way; coming back to the middle is none.
void TakeStickMotion(const SDL_ControllerAxisEvent& motion) {
    const int lean = Lean(motion.value);
    OverlayPress press;
    press.from = OverlayPress::From::Stick;
    if (motion.axis == SDL_CONTROLLER_AXIS_LEFTX && lean != overlay.stickX) {
        overlay.stickX = lean;
        if (lean != 0) press.code = lean < 0 ? kKeyLeft : kKeyRight;
    } else if (motion.axis == SDL_CONTROLLER_AXIS_LEFTY && lean != overlay.stickY) {
        overlay.stickY = lean;
        if (lean != 0) press.code = lean < 0 ? kKeyUp : kKeyDown;
    }
    if (press.code != 0) Press(press);
}

bool TakeKey(const SDL_KeyboardEvent& key) {
    OverlayPress press;
    press.from = OverlayPress::From::Key;
    press.code = key.keysym.scancode;
    press.repeat = key.repeat != 0;
    press.alt = (key.keysym.mod & KMOD_ALT) != 0;
    return Press(press);
}

bool TakeButton(const SDL_ControllerButtonEvent& button) {
    OverlayPress press;
    press.from = OverlayPress::From::Button;
    press.code = button.button;
    return Press(press);
}

}  // namespace

void OverlayInstall(const OverlayHandlers& handlers) { overlay.handlers = handlers; }

bool OverlayIsOpen() { return overlay.open; }

void OverlayOpen(const uint16_t* frameOnShow) {
    if (overlay.open || overlay.handlers.opened == nullptr) return;
    overlay.open = true;
    overlay.gameFrame = frameOnShow;
    overlay.stickX = 0;
    overlay.stickY = 0;
    overlay.handlers.opened(frameOnShow);
}

void OverlayShow(const uint16_t* pixels) {
    if (overlay.open) PresentationShowFrame(pixels);
}

void OverlayClose() {
    if (!overlay.open) return;
    overlay.open = false;
    PresentationShowFrame(overlay.gameFrame ? overlay.gameFrame : blackFrame);
    IgnoreHeldKeysUntilReleased();
}

bool OverlayTakesEvent(const SDL_Event& event) {
    if (!overlay.open) return false;
    switch (event.type) {
        case SDL_KEYDOWN: return TakeKey(event.key);
        case SDL_CONTROLLERBUTTONDOWN: return TakeButton(event.cbutton);
        case SDL_CONTROLLERAXISMOTION: TakeStickMotion(event.caxis); return true;
        case SDL_KEYUP:
        case SDL_CONTROLLERBUTTONUP: return true;
        default: return false;
    }
}
