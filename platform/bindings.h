#pragma once
// The player's bindings: which key of the keyboard and which button of a game pad does each of
// the player's actions. Keys are bound by their place on the keyboard (SDL's scancodes), so the
// defaults sit in the same places on QWERTY, AZERTY and QWERTZ keyboards; they are shown by the
// names the player's layout gives them. The key poll and the window's events read the bindings
// in use; the game itself only ever sees its six keys.

#include <array>
#include <cstdint>
#include <string>

// The actions, in the order the options screen lists them. The first six are the game's keys
// (KeyBits, in the same order); the others are the window's.
enum class Action : uint8_t {
    kUp, kDown, kLeft, kRight, kFire, kBack, kPause, kFullscreen, kScreenshot, kOptions
};
constexpr int kActionCount = 10;
constexpr int kGameKeyActions = 6;

// A key is a scancode (SDL_Scancode's numbers); a button is a game pad button
// (SDL_GameControllerButton's numbers).
constexpr int32_t kNoKey = 0;
constexpr int32_t kNoButton = -1;

struct Bindings {
    std::array<int32_t, kActionCount> keys{};
    std::array<int32_t, kActionCount> buttons{};
    // For pads whose layout puts them the other way round: the south and east face buttons
    // trade places before any binding is looked up.
    bool swapConfirmBack = false;

    bool operator==(const Bindings&) const = default;
};

// The arrows, Shift, Ctrl, P, F11, F12 and Esc; the D-pad, the south face button (A, Cross),
// Back (Select) and Start; no swap.
Bindings DefaultBindings();

// Binds the key to the action. When another action had that key, it takes this action's old
// key in exchange, so that no key ever does two things. A left or right modifier (Shift, Ctrl,
// Alt, the system key) is bound as the left one, and either of the pair presses it. Esc always
// opens and closes the options screen, so it can be bound to the options alone: false, and
// nothing changed, for Esc and any other action.
bool BindKey(Bindings* bindings, Action action, int32_t scancode);
bool IsEscapeKey(int32_t scancode);
// The same for a pad button.
void BindButton(Bindings* bindings, Action action, int32_t button);
// The key as it is bound: the left one of a pair of modifiers, any other key itself.
int32_t BoundFormOfKey(int32_t scancode);

// The bindings the key poll and the window go by.
void UseBindings(const Bindings& bindings);
const Bindings& BindingsInUse();

// The action the key or the (physical) pad button does under the bindings in use, or -1.
int ActionOfKey(int32_t scancode);
int ActionOfButton(int32_t physicalButton);
// The physical button that stands for a bound button under the swap in use.
int32_t PhysicalButton(int32_t boundButton);

// Names in the settings file: SDL's own names for scancodes ("Left Shift", "Z", "Escape") and
// for pad buttons ("a", "dpup", "start"), which stay the same whatever the keyboard layout;
// "none" for no key or button. False for a name that is none of them.
std::string KeyFileName(int32_t scancode);
bool KeyFromFileName(const std::string& name, int32_t* scancode);
std::string ButtonFileName(int32_t button);
bool ButtonFromFileName(const std::string& name, int32_t* button);

// Names to show the player: a key as the player's layout labels it ("Shift" for either Shift),
// a button by its common name ("A", "D-pad up"); "-" for none.
std::string KeyLabel(int32_t scancode);
std::string ButtonLabel(int32_t button);
