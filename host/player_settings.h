#pragma once
// The player's own settings, kept between runs: the window's size, fullscreen, the language,
// the volume and the bindings of keys and pad buttons. They belong to the player, not to the
// game: the game's own settings screen (difficulty, sound effects) is the game's state, in the
// trace, and starts fresh every run. Kept as a plain ini text (settings_store.h says where).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bindings.h"
#include "presentation/texts.h"

constexpr int32_t kAutoScale = 0;
constexpr int32_t kLargestScale = 8;
constexpr int32_t kFullVolume = 100;

struct PlayerSettings {
    int32_t scale = kAutoScale;  // 1 to 8, or the largest of 1 and 2 that fits the desktop
    bool fullscreen = false;     // whether the game starts in fullscreen
    Language language = Language::kJapanese;
    int32_t volume = kFullVolume;  // per cent
    Bindings bindings = DefaultBindings();

    bool operator==(const PlayerSettings&) const = default;
};

// The text of the settings file: a comment at the top saying what it is, then every setting
// with a comment on what it takes.
std::string SettingsText(const PlayerSettings& settings);

// A line of the text that could not be taken, and why ("[window] scale: ...").
struct SettingsProblem {
    int line = 0;
    std::string what;
};

// Reads a settings text: every setting it gives well, the default for every other. Each line
// that is not understood, is out of range, repeats a setting or binds a key or button that an
// earlier line bound already is one problem, in the order of the lines.
PlayerSettings ParseSettingsText(const std::string& text, std::vector<SettingsProblem>* problems);

// Whether any line of the text is a setting under one of the sections of the settings file:
// a text with none is some other file.
bool HasSettingsSection(const std::string& text);
