#include "presentation/texts.h"

#include <array>
#include <cstddef>

namespace {

// Lines padded with leading spaces stand further right on the board. "Stay tuned!" is padded
// so that it ends under the end of the line above it.
constexpr std::array kRows = {
    TextRow{TextId::kMenuStart, "ゲームスタート", "Start Game"},
    TextRow{TextId::kMenuSettings, "設定", "Settings"},
    TextRow{TextId::kPromptStart, "シフトキーを押してね。", "  Press the Shift key!"},
    TextRow{TextId::kPromptQuit, "コントロールキーで終了します。",
            "Press the Control key to quit."},
    TextRow{TextId::kSheetSound, "効果音", "Sound"},
    TextRow{TextId::kSheetMusic, "音楽", "Music"},
    TextRow{TextId::kSheetBack, "コントロールキーで戻ります。", "Press Control to go back."},
    TextRow{TextId::kSheetOn, "あり", "On"},
    TextRow{TextId::kSheetOff, "なし", "Off"},
    TextRow{TextId::kSheetControls, "ゲーム中の操作", "In-game controls"},
    TextRow{TextId::kSheetMove, "十字キーでルミポの移動", "Arrow keys move Rumipo"},
    TextRow{TextId::kSheetFire, "シフトキーでハートを発射します。", "Press Shift to fire hearts."},
    TextRow{TextId::kSheetDifficulty, "難易度", "Difficulty"},
    TextRow{TextId::kSheetEasy, "易しい", "Easy"},
    TextRow{TextId::kSheetNormal, "普通", "Mid"},
    TextRow{TextId::kSheetHard, "難しい", "Hard"},
    TextRow{TextId::kOpening1, "この世界の人々の心はすさんでいました。",
            "In this world, people's hearts had grown cold."},
    TextRow{TextId::kOpening2, "ルミポの愛で", "With Rumipo's love,"},
    TextRow{TextId::kOpening3, "人々の心を救うことはできるのでしょうか？",
            "can the hearts of the people be saved?"},
    TextRow{TextId::kGreeting, "私もお供させてください。", "Please let me come with you."},
    TextRow{TextId::kFarewell1, "私はここまでですが", "This is as far as I go,"},
    TextRow{TextId::kFarewell2, "どうかご無事で", "but please stay safe."},
    TextRow{TextId::kGameOver1, "残念ながらルミポは", "Sadly, Rumipo"},
    TextRow{TextId::kGameOver2, "人々の心を救うことはできませんでした。",
            "could not save the people's hearts."},
    TextRow{TextId::kGameOver3, "           ＧＡＭＥ  ＯＶＥＲ", "           ＧＡＭＥ  ＯＶＥＲ"},
    TextRow{TextId::kClear1, "クリアおめでとう！", "Congratulations, you cleared it!"},
    TextRow{TextId::kClear2, "この後もルミポの旅は続くよ。", "Rumipo's journey goes on from here."},
    TextRow{TextId::kClear3, "                 お楽しみに！",
            "                                                        Stay tuned!"},
};

constexpr bool RowsInIdOrder() {
    for (size_t n = 0; n < kRows.size(); ++n) {
        if (static_cast<size_t>(kRows[n].id) != n) return false;
    }
    return kRows.size() == static_cast<size_t>(TextId::kCount);
}
static_assert(RowsInIdOrder(), "one row per text, in TextId order");

// Chosen once at start-up; not game state.
Language language = Language::kJapanese;

}  // namespace

std::span<const TextRow> TextRows() { return kRows; }

void SetLanguage(Language chosen) { language = chosen; }

Language CurrentLanguage() { return language; }

const char* Text(TextId id) {
    const TextRow& row = kRows[static_cast<size_t>(id)];
    return language == Language::kEnglish ? row.en : row.ja;
}

bool ParseLanguage(std::string_view name, Language* chosen) {
    if (name == "ja") *chosen = Language::kJapanese;
    else if (name == "en") *chosen = Language::kEnglish;
    else return false;
    return true;
}
