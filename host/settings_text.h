#pragma once
// The player's own settings, kept between runs: the options of the table in
// host/player_options.h (the window's size, fullscreen, the language, the volume) and the
// bindings of keys and pad buttons. They belong to the player, not to the
// game: the game's own settings screen (difficulty, sound effects) is the game's state, in the
// trace, and starts fresh every run. Kept as a plain ini text (settings_store.h says where).

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "host/player_options.h"
#include "platform/bindings.h"
#include "presentation/texts.h"

// A field for each row of NUI_PLAYER_OPTION_LIST, with its default, then the bindings.
struct PlayerOptions {
#define NUI_OPTION_FIELD(Name, field, type, initial, ...) type field = initial;
    NUI_PLAYER_OPTION_LIST(NUI_OPTION_FIELD)
#undef NUI_OPTION_FIELD
    Bindings bindings = DefaultBindings();

    bool operator==(const PlayerOptions&) const = default;
};

// An option's field read and written as a whole number, whatever its type.
template <auto field>
int32_t ReadOptionField(const PlayerOptions& s) {
    return static_cast<int32_t>(s.*field);
}
template <auto field>
void WriteOptionField(PlayerOptions* s, int32_t value) {
    s->*field = static_cast<std::remove_reference_t<decltype(s->*field)>>(value);
}

// A row of the table as the code reads it.
struct PlayerOptionRow {
    PlayerOption option;
    const char* name;  // in the settings file
    PlayerSection section;
    OptionForm form;
    OptionRange range;
    OptionPlace place;
    const char* ja;  // the label on the options screen
    const char* en;
    const char* comment;  // the settings file's, without the "# "
    int32_t (*get)(const PlayerOptions&);
    void (*set)(PlayerOptions*, int32_t);
};

inline constexpr std::array<PlayerOptionRow, kPlayerOptionCount> kPlayerOptions = {{
#define NUI_OPTION_ROW(Name, field, type, initial, section, form, range, place, ja, en, effect, when, \
                       comment)                                                                   \
    {PlayerOption::k##Name, #field, PlayerSection::k##section, OptionForm::k##form, range,          \
     OptionPlace::k##place, ja, en, comment, ReadOptionField<&PlayerOptions::field>,              \
     WriteOptionField<&PlayerOptions::field>},
    NUI_PLAYER_OPTION_LIST(NUI_OPTION_ROW)
#undef NUI_OPTION_ROW
}};

struct PlayerSectionRow {
    PlayerSection section;
    const char* name;  // the heading's, in the settings file
    const char* has;   // "the window has"
};

inline constexpr std::array<PlayerSectionRow, kPlayerSectionCount> kPlayerSections = {{
#define NUI_SECTION_ROW(Name, name, has) {PlayerSection::k##Name, name, has},
    NUI_PLAYER_SECTION_LIST(NUI_SECTION_ROW)
#undef NUI_SECTION_ROW
}};

constexpr const PlayerOptionRow& OptionRow(PlayerOption option) {
    return kPlayerOptions[static_cast<size_t>(option)];
}

// The text of the settings file: a comment at the top saying what it is, then every setting
// with a comment on what it takes.
std::string SettingsText(const PlayerOptions& settings);

// A line of the text that could not be taken, and why ("[window] scale: ...").
struct SettingsProblem {
    int line = 0;
    std::string what;
};

// Reads a settings text: every setting it gives well, the default for every other. Each line
// that is not understood, is out of range, repeats a setting or binds a key or button that an
// earlier line bound already is one problem, in the order of the lines.
PlayerOptions ParseSettingsText(const std::string& text, std::vector<SettingsProblem>* problems);

// Whether any line of the text is a setting under one of the sections of the settings file:
// a text with none is some other file.
bool HasSettingsSection(const std::string& text);
