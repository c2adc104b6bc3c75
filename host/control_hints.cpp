#include "host/control_hints.h"

#include <string>

#include "platform/controls.h"
#include "presentation/frame_list.h"

namespace {

int Index(Action action) { return static_cast<int>(action); }

constexpr Action kMoves[] = {Action::kUp, Action::kLeft, Action::kDown, Action::kRight};  // as in WASD

bool IsAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x7F) return false;
    }
    return true;
}

// A key as the player's layout labels it, or by its own name where that label has letters the
// shipped face may lack.
std::string KeyName(int32_t key) {
    const std::string label = KeyLabel(key);
    return IsAscii(label) ? label : KeyFileName(key);
}

bool SameKey(const Bindings& bindings, const Bindings& defaults, Action action) {
    return bindings.keys[Index(action)] == defaults.keys[Index(action)];
}

HintControl KeyHint(const Bindings& bindings, const Bindings& defaults, Action action) {
    const int32_t key = bindings.keys[Index(action)];
    if (SameKey(bindings, defaults, action) || key == kNoKey) return {};
    return NamedHint(HintSort::kKey, KeyName(key));
}

HintControl MoveKeysHint(const Bindings& bindings, const Bindings& defaults) {
    bool asMade = true;
    std::string names;
    for (const Action move : kMoves) {
        asMade = asMade && SameKey(bindings, defaults, move);
        names += (names.empty() ? "" : "/") + KeyName(bindings.keys[Index(move)]);
    }
    return asMade ? HintControl{} : NamedHint(HintSort::kKey, names);
}

// The button the player presses for the bound one, under the swap of confirm and back.
int32_t PressedButton(const Bindings& bindings, int32_t bound) {
    constexpr int32_t kSouth = 0, kEast = 1;  // A and B
    if (!bindings.swapConfirmBack) return bound;
    if (bound == kSouth) return kEast;
    return bound == kEast ? kSouth : bound;
}

HintControl ButtonHint(const Bindings& bindings, const Bindings& defaults, Action action) {
    const int32_t button = bindings.buttons[Index(action)];
    if (button == kNoButton) return KeyHint(bindings, defaults, action);
    return NamedHint(HintSort::kButton, ButtonLabel(PressedButton(bindings, button)));
}

// The D-pad (named by no button) while the moves are its own, else the buttons of the moves.
HintControl MoveButtonsHint(const Bindings& bindings, const Bindings& defaults) {
    bool dpad = true;
    std::string names;
    for (const Action move : kMoves) {
        dpad = dpad && bindings.buttons[Index(move)] == defaults.buttons[Index(move)];
        names += (names.empty() ? "" : "/") + ButtonLabel(bindings.buttons[Index(move)]);
    }
    return NamedHint(HintSort::kButton, dpad ? "" : names);
}

// What the hints were made from, so that they are made again (which allocates) only when that
// changes; and what the texts on show were printed with, at first the texts' own start.
struct Followed {
    Bindings bindings = DefaultBindings();
    bool padInUse = false;
    Language language = Language::kJapanese;
    Hints hints;
};
Followed followed;

}  // namespace

Hints HintsFor(const Bindings& bindings, bool padInUse) {
    const Bindings defaults = DefaultBindings();
    Hints hints;
    if (padInUse) {
        hints.fire = ButtonHint(bindings, defaults, Action::kFire);
        hints.back = ButtonHint(bindings, defaults, Action::kBack);
        hints.move = MoveButtonsHint(bindings, defaults);
    } else {
        hints.fire = KeyHint(bindings, defaults, Action::kFire);
        hints.back = KeyHint(bindings, defaults, Action::kBack);
        hints.move = MoveKeysHint(bindings, defaults);
    }
    return hints;
}

void UseHints(const Bindings& bindings, bool padInUse) {
    followed.bindings = bindings;
    followed.padInUse = padInUse;
    SetHints(HintsFor(bindings, padInUse));
}

void UseHintsOfBindings(const Bindings& bindings) {
    UseHints(bindings, false);
    followed.language = CurrentLanguage();
    followed.hints = HintsInUse();
}

void FollowPlayersControls() {
    const bool padInUse = GamePadInUse();
    if (!(BindingsInUse() == followed.bindings) || padInUse != followed.padInUse) {
        UseHints(BindingsInUse(), padInUse);
    }
    if (followed.language == CurrentLanguage() && followed.hints == HintsInUse()) return;
    RemakeTextsOnShow();
    followed.language = CurrentLanguage();
    followed.hints = HintsInUse();
}
