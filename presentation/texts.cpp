#include "presentation/texts.h"

#include <array>
#include <cstddef>
#include <cstring>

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

// Compares each row's id with its position, then the number of rows with kCount, which equals the
// number of texts because it is the last enumerator. Swapping the first two rows fails at n = 0;
// leaving out the last row passes the loop and is caught by the count.
constexpr bool RowsInIdOrder() {
    for (size_t n = 0; n < kRows.size(); ++n) {
        if (static_cast<size_t>(kRows[n].id) != n) return false;
    }
    return kRows.size() == static_cast<size_t>(TextId::kCount);
}
// A new text needs its enumerator and its row at the same position, or the build stops here.
static_assert(RowsInIdOrder(), "one row per text, in TextId order");

// The lines that name a control, as they read for a key or a pad's button other than the
// default: "%s" is the key's or button's name. Each keeps its line's place and padding.
enum class HintOf : uint8_t { kFire, kBack, kMove };
struct HintForm {
    TextId id;
    HintOf of;
    const char* keyJa;
    const char* keyEn;
    const char* buttonJa;
    const char* buttonEn;
};
constexpr HintForm kHintForms[] = {
    {TextId::kPromptStart, HintOf::kFire, "%sキーを押してね。", "  Press the %s key!", "%sボタンを押してね。",
     "  Press the %s button!"},
    {TextId::kPromptQuit, HintOf::kBack, "%sキーで終了します。", "Press the %s key to quit.",
     "%sボタンで終了します。", "Press the %s button to quit."},
    {TextId::kSheetBack, HintOf::kBack, "%sキーで戻ります。", "Press %s to go back.", "%sボタンで戻ります。",
     "Press %s to go back."},
    {TextId::kSheetMove, HintOf::kMove, "%sキーでルミポの移動", "%s keys move Rumipo", "%sボタンでルミポの移動",
     "%s buttons move Rumipo"},
    {TextId::kSheetFire, HintOf::kFire, "%sキーでハートを発射します。", "Press %s to fire hearts.",
     "%sボタンでハートを発射します。", "Press %s to fire hearts."},
};
// A pad's moves on its D-pad: 十字キー is the D-pad's own name in Japanese.
constexpr const char* kDpadMoveJa = "十字キーでルミポの移動";
constexpr const char* kDpadMoveEn = "The D-pad moves Rumipo";

// Room for the longest form and the longest name.
constexpr size_t kMadeBytes = 64 + kHintNameBytes;

// Chosen at start-up and on the options screen; not game state.
Language language = Language::kJapanese;
Hints hints;
// The lines of kHintForms as the language and the hints make them.
char made[std::size(kHintForms)][kMadeBytes] = {};

const HintControl& ControlOf(HintOf of) {
    switch (of) {
        case HintOf::kFire: return hints.fire;
        case HintOf::kBack: return hints.back;
        default: return hints.move;
    }
}

// Copies the text into the line with its first "%s" replaced by the name, cut to the room.
void FillIn(const char* form, const char* name, char* line) {
    const char* at = std::strstr(form, "%s");
    std::string_view parts[3] = {form, "", ""};
    if (at != nullptr) {
        parts[0] = std::string_view(form, static_cast<size_t>(at - form));
        parts[1] = name;
        parts[2] = at + 2;
    }
    size_t length = 0;
    for (std::string_view part : parts) {
        const size_t room = kMadeBytes - 1 - length;
        const size_t taken = part.size() < room ? part.size() : room;
        std::memcpy(line + length, part.data(), taken);
        length += taken;
    }
    line[length] = '\0';
}

const char* FormFor(const HintForm& form, const HintControl& control) {
    const bool english = language == Language::kEnglish;
    if (control.sort == HintSort::kKey) return english ? form.keyEn : form.keyJa;
    if (form.of == HintOf::kMove && control.name[0] == '\0') return english ? kDpadMoveEn : kDpadMoveJa;
    return english ? form.buttonEn : form.buttonJa;
}

void MakeHintLines() {
    for (size_t n = 0; n < std::size(kHintForms); ++n) {
        const HintControl& control = ControlOf(kHintForms[n].of);
        if (control.sort != HintSort::kAsMade) FillIn(FormFor(kHintForms[n], control), control.name, made[n]);
    }
}

// True when the name ends inside a character of UTF-8 at its last byte.
bool CutInACharacter(std::string_view name, size_t length) {
    return length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80;
}

}  // namespace

std::span<const TextRow> TextRows() { return kRows; }

void SetLanguage(Language chosen) {
    language = chosen;
    MakeHintLines();
}

Language CurrentLanguage() { return language; }


const char* Text(TextId id) {
    for (size_t n = 0; n < std::size(kHintForms); ++n) {
        if (kHintForms[n].id == id && ControlOf(kHintForms[n].of).sort != HintSort::kAsMade) return made[n];
    }
    const TextRow& row = kRows[static_cast<size_t>(id)];
    return language == Language::kEnglish ? row.en : row.ja;
}

HintControl NamedHint(HintSort sort, std::string_view name) {
    HintControl control;
    control.sort = sort;
    size_t length = name.size() < kHintNameBytes ? name.size() : kHintNameBytes - 1;
    while (length > 0 && CutInACharacter(name, length)) --length;
    std::memcpy(control.name, name.data(), length);
    control.name[length] = '\0';
    return control;
}

void SetHints(const Hints& chosen) {
    hints = chosen;
    MakeHintLines();
}

const Hints& HintsInUse() { return hints; }

// The match is exact, so "EN" gives false. On false *chosen is left untouched, and a default the
// caller put there survives.
bool ParseLanguage(std::string_view name, Language* chosen) {
    if (name == "ja") *chosen = Language::kJapanese;
    else if (name == "en") *chosen = Language::kEnglish;
    else return false;
    return true;
}
