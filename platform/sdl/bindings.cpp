// The player's bindings: the defaults, binding with an exchange, and the names of keys and
// buttons.

#include "platform/bindings.h"

#include <SDL.h>

#include <cstring>
#include <utility>

namespace {

// Ties each action to one key and one pad button, and turns their codes into names for a file and
// labels for the screen, and the file names back into codes. BindKey and BindButton change
// whichever Bindings they are given; the lookups ActionOfKey, ActionOfButton and PhysicalButton
// see a change only once UseBindings has copied it into the shared set in use. Keys are kept in
// their bound form, the left key of a modifier pair, and a pressed key is converted the same way
// before it is compared.
constexpr char kNone[] = "none";
constexpr char kNoneLabel[] = "-";
constexpr char kNumberedKey[] = "scancode ";

Bindings inUse = DefaultBindings();

// The right-hand key of each pair of modifiers, and the left one it is bound as.
constexpr std::pair<SDL_Scancode, SDL_Scancode> kModifierPairs[] = {
    {SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LSHIFT},
    {SDL_SCANCODE_RCTRL, SDL_SCANCODE_LCTRL},
    {SDL_SCANCODE_RALT, SDL_SCANCODE_LALT},
    {SDL_SCANCODE_RGUI, SDL_SCANCODE_LGUI},
};
// What either key of a pair is called on the screen.
constexpr std::pair<SDL_Scancode, const char*> kModifierLabels[] = {
    {SDL_SCANCODE_LSHIFT, "Shift"},
    {SDL_SCANCODE_LCTRL, "Ctrl"},
    {SDL_SCANCODE_LALT, "Alt"},
    {SDL_SCANCODE_LGUI, "Super"},
};

constexpr const char* kButtonLabels[SDL_CONTROLLER_BUTTON_MAX] = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "L3", "R3", "LB", "RB",
    "D-pad ↑", "D-pad ↓", "D-pad ←", "D-pad →", "Misc", "P1", "P2", "P3", "P4", "Touchpad",
};

// kNoKey lies outside the range, so the value of an unbound slot never passes for a key.
bool IsKey(int32_t scancode) { return scancode > kNoKey && scancode < SDL_NUM_SCANCODES; }
bool IsButton(int32_t button) { return button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX; }

// Puts the value in the action's place; an action that held it before takes the old value.
void Exchange(std::array<int32_t, kActionCount>* slots, Action action, int32_t value) {
    // An action with nothing bound hands over its empty value. With the default buttons, giving A
    // to the seventh action leaves the fifth, which held A, with kNoButton.
    const int32_t old = (*slots)[static_cast<int>(action)];
    for (int32_t& slot : *slots) {
        if (slot == value) slot = old;
    }
    (*slots)[static_cast<int>(action)] = value;
}

// A key whose name SDL gives another key too (the second Return) is written by its number.
std::string NumberedKeyName(int32_t scancode) { return kNumberedKey + std::to_string(scancode); }

bool ReadNumberedKey(const std::string& name, int32_t* scancode) {
    if (name.rfind(kNumberedKey, 0) != 0) return false;
    const std::string digits = name.substr(sizeof kNumberedKey - 1);
    // Three digits are enough for the highest scancode, 511, and keep std::stoi from ever
    // overflowing. Signs and spaces are refused too.
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const int32_t number = std::stoi(digits);
    // A right-hand modifier is accepted but stored as its left one: "scancode 229", the right
    // Shift, gives 225.
    if (!IsKey(number)) return false;
    *scancode = BoundFormOfKey(number);
    return true;
}

}  // namespace

Bindings DefaultBindings() {
    Bindings b;
    // Both lists stand in the order of the Action values, which index them; a new action needs an
    // entry at the same place in each.
    b.keys = {SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,  SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
              SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_P,    SDL_SCANCODE_F11,
              SDL_SCANCODE_F12,   SDL_SCANCODE_ESCAPE};
    b.buttons = {SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                 SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                 SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_BACK,
                 kNoButton,                       kNoButton,
                 kNoButton,                       SDL_CONTROLLER_BUTTON_START};
    return b;
}

// Only the four right-hand modifiers change; every other code, valid or not, comes back as it is.
int32_t BoundFormOfKey(int32_t scancode) {
    for (const auto& [right, left] : kModifierPairs) {
        if (scancode == right) return left;
    }
    return scancode;
}

bool IsEscapeKey(int32_t scancode) { return scancode == SDL_SCANCODE_ESCAPE; }

// Esc can belong to the options alone. If they hold Esc and are given F11, the exchange passes Esc
// to the action that had F11, and the loop then leaves that action without a key. False means that
// nothing was changed.
bool BindKey(Bindings* bindings, Action action, int32_t scancode) {
    if (!IsKey(scancode) || (IsEscapeKey(scancode) && action != Action::kOptions)) return false;
    Exchange(&bindings->keys, action, BoundFormOfKey(scancode));
    // Esc given away by the options in exchange goes to no other action.
    for (int a = 0; a < kActionCount; ++a) {
        if (IsEscapeKey(bindings->keys[a]) && a != static_cast<int>(Action::kOptions)) {
            bindings->keys[a] = kNoKey;
        }
    }
    return true;
}

// The button is stored in its bound form, as it reads before the swap of A and B; an invalid one
// changes nothing.
void BindButton(Bindings* bindings, Action action, int32_t button) {
    if (!IsButton(button)) return;
    Exchange(&bindings->buttons, action, button);
}

void UseBindings(const Bindings& bindings) { inUse = bindings; }

// The reference is to the shared set itself, so what it shows changes with the next UseBindings.
const Bindings& BindingsInUse() { return inUse; }

int ActionOfKey(int32_t scancode) {
    // Without this check kNoKey would match the first action that has no key.
    if (!IsKey(scancode)) return -1;
    const int32_t bound = BoundFormOfKey(scancode);
    for (int a = 0; a < kActionCount; ++a) {
        if (inUse.keys[a] == bound) return a;
    }
    return -1;
}

// With the swap on, a binding to A is pressed on B and the other way round; other buttons stay
// put.
int32_t PhysicalButton(int32_t boundButton) {
    if (!inUse.swapConfirmBack) return boundButton;
    if (boundButton == SDL_CONTROLLER_BUTTON_A) return SDL_CONTROLLER_BUTTON_B;
    if (boundButton == SDL_CONTROLLER_BUTTON_B) return SDL_CONTROLLER_BUTTON_A;
    return boundButton;
}

int ActionOfButton(int32_t physicalButton) {
    if (!IsButton(physicalButton)) return -1;
    // The swap is its own inverse.
    const int32_t bound = PhysicalButton(physicalButton);
    // With the swap on and the default buttons, a press of B is looked up as A and finds the fifth
    // action.
    for (int a = 0; a < kActionCount; ++a) {
        if (inUse.buttons[a] == bound) return a;
    }
    return -1;
}

std::string KeyFileName(int32_t scancode) {
    if (!IsKey(scancode)) return kNone;
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    // The name must lead back to the same scancode, or reading the file would bind another key; if
    // it doesn't, the number is written instead.
    if (name == nullptr || *name == '\0' || SDL_GetScancodeFromName(name) != scancode) {
        return NumberedKeyName(scancode);
    }
    return name;
}

bool KeyFromFileName(const std::string& name, int32_t* scancode) {
    if (name == kNone) {
        *scancode = kNoKey;
        return true;
    }
    if (ReadNumberedKey(name, scancode)) return true;
    // SDL compares these names without regard to case. On failure the caller's scancode is left as
    // it was.
    const SDL_Scancode found = SDL_GetScancodeFromName(name.c_str());
    if (found == SDL_SCANCODE_UNKNOWN) return false;
    *scancode = BoundFormOfKey(found);
    return true;
}

std::string ButtonFileName(int32_t button) {
    if (!IsButton(button)) return kNone;
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    return name ? name : kNone;
}

bool ButtonFromFileName(const std::string& name, int32_t* button) {
    if (name == kNone) {
        *button = kNoButton;
        return true;
    }
    const SDL_GameControllerButton found = SDL_GameControllerGetButtonFromString(name.c_str());
    if (found == SDL_CONTROLLER_BUTTON_INVALID) return false;
    *button = found;
    return true;
}

std::string KeyLabel(int32_t scancode) {
    if (!IsKey(scancode)) return kNoneLabel;
    for (const auto& [left, label] : kModifierLabels) {
        if (BoundFormOfKey(scancode) == left) return label;
    }
    const SDL_Scancode code = static_cast<SDL_Scancode>(scancode);
    // The name follows the keyboard layout, unlike the one in the file: the key at Q's place reads
    // "A" on a French layout. Keys without such a name fall back to the scancode's name, then to
    // its number.
    const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(code));
    if (name == nullptr || *name == '\0') name = SDL_GetScancodeName(code);
    if (name == nullptr || *name == '\0') return "#" + std::to_string(scancode);
    return name;
}

std::string ButtonLabel(int32_t button) {
    return IsButton(button) ? kButtonLabels[button] : kNoneLabel;
}
