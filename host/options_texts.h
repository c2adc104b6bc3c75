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
    // The records: the first page's row and the page's title, the best of each difficulty (by
    // difficulty), the list's columns, the results (in GameResult order), what the page says.
    kRecords, kBestScores, kEasy, kNormal, kHard, kNoBest,
    kColumnDate, kColumnDifficulty, kColumnResult, kColumnScore, kColumnLength,
    kWon, kLost, kQuit, kUnfinished,
    kNoRunsKept, kRunsNotKept, kHelpRecords, kShownOf,
    // A run's page.
    kWatch, kSaveCopy, kCopyLink, kCopySaved, kCopyNotSaved, kHelpRun,
    kCount
};

const char* OptionsLine(OptionsText text, Language language);
