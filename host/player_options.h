#pragma once
// The player's options, one row each: the settings file (what it writes, what it reads and what
// it says of a bad line), the options screen's first page (its rows, their labels, values and
// changes), what carries a change out and the defaults all follow from these rows. The keys and
// pad buttons are bound on pages of their own (platform/bindings.h); docs/adding-an-option.md
// says how to add an option.

#include <cstdint>

#include "presentation/texts.h"

constexpr int32_t kAutoScale = 0;
constexpr int32_t kLargestScale = 8;
constexpr int32_t kFullVolume = 100;
constexpr int32_t kVolumeStep = 10;
// The window's size and place as the player left it, in the desktop's pixels: far beyond any
// screen. Kept in the file alone, so the step is only that of the file's table test.
constexpr int32_t kLargestWindowSide = 16384;
constexpr int32_t kWindowPlaceStep = 128;

// How an option's value is written in the settings file, read from it, shown on the options
// screen and changed there.
enum class OptionForm : uint8_t {
    kScale,     // auto (0), or a whole number of the range, shown "x2 (1280 x 960)"; Left and Right
                // go round auto and the scales up to the largest that fits the desktop
    kYesNo,     // yes or no (true, false, on and off are read too), shown on or off; any press
                // switches it
    kLanguage,  // ja or en, shown in its own language; any press switches it
    kPercent,   // a whole number of the range (below 0 too, where the range goes there),
                // shown with "%"; Left and Right step by the range's step and stop at its ends.
                // The form of the rows kept in the file alone, which are never shown
};

// The whole numbers an option takes, and the step of Left and Right where its form steps.
struct OptionRange {
    int32_t least;
    int32_t most;
    int32_t step;
};
constexpr OptionRange Range(int32_t least, int32_t most, int32_t step = 1) { return {least, most, step}; }

// Where an option shows on the options screen.
enum class OptionPlace : uint8_t {
    kRow,            // a row of the first page
    kRowWhereSized,  // a row of the first page where the window's size can be chosen (not in a page)
    kHeardRow,       // a row of the first page whose every press plays a chime, to hear the change
    kFileOnly,       // in the settings file alone
};

// When what carries a change out runs: at start-up and at every change, or at a change only (the
// window takes its own options when it opens).
enum class OptionEffect : uint8_t { kFromStart, kOnChange };

// The sections of the settings file above the keys and the pad, in the file's order: the name
// of the heading, and how a message on a name it does not have begins its list of names.
#define NUI_PLAYER_SECTION_LIST(X)   \
    X(Window, "window", "the window has") \
    X(Texts, "texts", "the texts have")   \
    X(Sound, "sound", "the sound has")

// Every option, in the order of the first page of the options screen (and of the settings file
// within each section):
//   X(Name, field, type, default, section, form, range, place, Japanese label, English label,
//     effect, when, comment)
// The field of PlayerOptions is also the option's name in the settings file. The effect is the
// function that carries a change out, called with the field's value (named here, bound in
// host/options_screen.cpp; NoEffect for an option read where it is needed). The comment is the
// settings file's, a "# " put before each of its lines.
#define NUI_PLAYER_OPTION_LIST(X)                                                                   \
    X(Scale, scale, int32_t, kAutoScale, Window, Scale, Range(1, kLargestScale), RowWhereSized,     \
      "ウィンドウの大きさ", "Window size", WindowSetScale, OnChange,                                  \
      "The window's size as a whole multiple of 640 x 480, 1 to 8, or auto: the largest that\n"     \
      "fits the desktop. A window resized or moved by hand is kept by the lines below instead.")    \
    X(Width, width, int32_t, 0, Window, Percent, Range(0, kLargestWindowSide, kWindowPlaceStep),    \
      FileOnly, "ウィンドウの幅", "Window width", NoEffect, OnChange,                                  \
      "The window's size and place on the desktop as it was last left, in pixels (width 0: none);\n" \
      "the picture takes the largest whole multiple of 640 x 480 that fits it, black around it.\n"  \
      "A place no longer on any screen is passed over, and so is all of it with --scale.")          \
    X(Height, height, int32_t, 0, Window, Percent, Range(0, kLargestWindowSide, kWindowPlaceStep),  \
      FileOnly, "ウィンドウの高さ", "Window height", NoEffect, OnChange, "The window's height.") \
    X(Left, left, int32_t, 0, Window, Percent,                                                      \
      Range(-kLargestWindowSide, kLargestWindowSide, kWindowPlaceStep), FileOnly, "ウィンドウの左端",   \
      "Window left", NoEffect, OnChange, "From the left of the desktop to the window's left edge.") \
    X(Top, top, int32_t, 0, Window, Percent,                                                        \
      Range(-kLargestWindowSide, kLargestWindowSide, kWindowPlaceStep), FileOnly, "ウィンドウの上端",   \
      "Window top", NoEffect, OnChange, "From the top of the desktop to the window's top edge.")  \
    X(Fullscreen, fullscreen, bool, false, Window, YesNo, Range(0, 1), Row,                         \
      "全画面", "Fullscreen", WindowSetFullscreen, OnChange,                                         \
      "yes: the game starts in fullscreen.")                                                        \
    X(Language, language, Language, Language::kJapanese, Texts, Language, Range(0, 1), Row,          \
      "言語", "Language", SetLanguage, FromStart,                                                    \
      "The language of the texts on the screen: ja, Japanese, or en, English.")                     \
    X(Volume, volume, int32_t, kFullVolume, Sound, Percent, Range(0, kFullVolume, kVolumeStep),     \
      HeardRow, "音量", "Volume", SoundSetVolume, FromStart,                                         \
      "The volume of the sound effects, in per cent: 0 to 100.")

enum class PlayerSection : uint8_t {
#define NUI_SECTION_ID(Name, ...) k##Name,
    NUI_PLAYER_SECTION_LIST(NUI_SECTION_ID)
#undef NUI_SECTION_ID
};

enum class PlayerOption : uint8_t {
#define NUI_OPTION_ID(Name, ...) k##Name,
    NUI_PLAYER_OPTION_LIST(NUI_OPTION_ID)
#undef NUI_OPTION_ID
};

#define NUI_COUNT_ONE(...) +1
constexpr int kPlayerSectionCount = 0 NUI_PLAYER_SECTION_LIST(NUI_COUNT_ONE);
constexpr int kPlayerOptionCount = 0 NUI_PLAYER_OPTION_LIST(NUI_COUNT_ONE);
#undef NUI_COUNT_ONE
