#pragma once
// Every text the game shows, in Japanese as it stands and in English beside it, one row per
// line. The game always looks its lines up here; the language chosen at start-up picks the
// column. The language is no part of the game's state: a game plays the same in either.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

enum class Language : uint8_t { kJapanese, kEnglish };

// One line of text, in the order of the table. The lines that name the player's controls (the
// title's prompt, the settings sheet's help) name what the player presses: by default the
// game's own words, otherwise the key or pad button the host says is in use (SetHints).
enum class TextId : uint8_t {
    // The title: the menu on the board and the blinking prompt's two lines.
    kMenuStart, kMenuSettings, kPromptStart, kPromptQuit,
    // The settings sheet.
    kSheetSound, kSheetMusic, kSheetBack, kSheetOn, kSheetOff, kSheetControls, kSheetMove,
    kSheetFire, kSheetDifficulty, kSheetEasy, kSheetNormal, kSheetHard,
    // The board's messages in a game.
    kOpening1, kOpening2, kOpening3,
    kGreeting, kFarewell1, kFarewell2,
    kGameOver1, kGameOver2, kGameOver3,
    kClear1, kClear2, kClear3,
    kCount
};

struct TextRow {
    TextId id;
    const char* ja;
    const char* en;
};

// The whole table, in TextId order.
std::span<const TextRow> TextRows();

void SetLanguage(Language language);
Language CurrentLanguage();
// The line in the current language, naming the controls in use. The text stays valid until
// the language or the hints change next.
const char* Text(TextId id);

// How a hint names one of the player's controls: in the game's own words (the default key),
// by the name of a key, or by the name of a pad's button. A pad's moves named by no button are
// its D-pad.
enum class HintSort : uint8_t { kAsMade, kKey, kButton };
constexpr size_t kHintNameBytes = 48;
struct HintControl {
    HintSort sort = HintSort::kAsMade;
    char name[kHintNameBytes] = {};  // UTF-8, ended by a 0; what the player's layout calls it

    bool operator==(const HintControl&) const = default;
};
// The name is cut at a whole character where it would not fit.
HintControl NamedHint(HintSort sort, std::string_view name);

// The controls the hints name: fire (start, choose), back (quit, go back) and the four moves.
struct Hints {
    HintControl fire, back, move;

    bool operator==(const Hints&) const = default;
};
// Set by the host from the bindings and the controls in use; the game's own state never sees
// it. A text already printed keeps its words until it is printed again.
void SetHints(const Hints& hints);
const Hints& HintsInUse();
// "ja" or "en"; false for anything else.
bool ParseLanguage(std::string_view name, Language* language);
