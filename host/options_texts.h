#pragma once
// Every text of the options screen, in Japanese and in English beside it; the options' own
// labels are their rows' (host/player_options.h).

#include "presentation/texts.h"

enum class OptionsText : uint8_t {
    kTitle, kKeysTitle, kPadTitle,
    // The rows of the first page below the options.
    kKeys, kPad, kDefaults, kClose,
    // The actions, in Action order, then the rows that end the pages of keys and buttons.
    kUp, kDown, kLeft, kRight, kFire, kBack, kPause, kFullscreenKey, kScreenshot, kOptions,
    kSwapConfirmBack, kReturn,
    // The values.
    kOn, kOff, kAuto,
    // What can be done, at the foot of the screen.
    kHelpFirstPage, kHelpBindings, kHelpPad, kPressKey, kPressButton, kCannotSave,
    // Back to defaults, chosen once; the new key of the options, for which Esc is a key.
    kDefaultsSure, kHelpDefaults, kPressOptionsKey,
    kCount
};

const char* OptionsLine(OptionsText text, Language language);
