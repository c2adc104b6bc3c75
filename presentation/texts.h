#pragma once
// Every text the game shows, in Japanese as it stands and in English beside it, one row per
// line. The game always looks its lines up here; the language chosen at start-up picks the
// column. The language is no part of the game's state: a game plays the same in either.

#include <cstdint>
#include <span>
#include <string_view>

enum class Language : uint8_t { kJapanese, kEnglish };

// One line of text, in the order of the table.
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
// The line in the current language.
const char* Text(TextId id);
// "ja" or "en"; false for anything else.
bool ParseLanguage(std::string_view name, Language* language);
