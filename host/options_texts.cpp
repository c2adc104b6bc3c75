#include "host/options_texts.h"

#include <array>
#include <cstddef>

namespace {

// The id is there for the order check; lookups don't read it.
struct Line {
    OptionsText id;
    const char* ja;
    const char* en;
};

// In OptionsText order.
constexpr std::array<Line, static_cast<size_t>(OptionsText::kCount)> kLines = {{
    {OptionsText::kTitle, "オプション", "Options"},
    {OptionsText::kKeysTitle, "キーの割り当て", "Keys"},
    {OptionsText::kPadTitle, "パッドのボタン", "Pad buttons"},
    {OptionsText::kKeys, "キーの割り当て", "Keys"},
    {OptionsText::kPad, "パッドのボタン", "Pad buttons"},
    {OptionsText::kDefaults, "初期設定に戻す", "Back to defaults"},
    {OptionsText::kClose, "閉じる", "Close"},
    {OptionsText::kUp, "上", "Up"},
    {OptionsText::kDown, "下", "Down"},
    {OptionsText::kLeft, "左", "Left"},
    {OptionsText::kRight, "右", "Right"},
    {OptionsText::kFire, "発射・決定", "Fire, choose"},
    {OptionsText::kBack, "戻る・終了", "Back, quit"},
    {OptionsText::kPause, "一時停止", "Pause"},
    {OptionsText::kFullscreenKey, "全画面", "Fullscreen"},
    {OptionsText::kScreenshot, "画面の保存", "Screenshot"},
    {OptionsText::kOptions, "オプション", "Options"},
    {OptionsText::kSwapConfirmBack, "決定と戻るを入れ替え", "Swap confirm and back"},
    {OptionsText::kReturn, "戻る", "Back"},
    {OptionsText::kOn, "あり", "on"},
    {OptionsText::kOff, "なし", "off"},
    {OptionsText::kAuto, "自動", "auto"},
    {OptionsText::kHelpFirstPage, "↑↓ 選ぶ　←→ 変える　Enter 決定　Esc 閉じる",
     "↑↓ choose   ←→ change   Enter select   Esc close"},
    {OptionsText::kHelpBindings, "↑↓ 選ぶ　Enter 割り当てる　Esc 戻る",
     "↑↓ choose   Enter rebind   Esc back"},
    {OptionsText::kHelpPad, "パッド：%s 決定　%s 戻る　Start 閉じる",
     "Pad: %s select   %s back   Start close"},
    {OptionsText::kPressKey, "新しいキーを押してください（Esc でやめる）",
     "Press the new key (Esc cancels)"},
    {OptionsText::kPressButton, "新しいボタンを押してください（今のボタンか Esc でやめる）",
     "Press the new button (its present one or Esc cancels)"},
    {OptionsText::kCannotSave, "設定を保存できません", "The settings cannot be saved"},
    {OptionsText::kDefaultsSure, "よろしいですか？", "Sure?"},
    {OptionsText::kHelpDefaults, "もう一度決定で初期設定に戻します（言語はそのまま）",
     "Select again to go back to the defaults (the language stays)"},
    {OptionsText::kPressOptionsKey, "新しいキーを押してください（Esc も選べます）",
     "Press the new key (Esc too)"},
    {OptionsText::kRecords, "記録", "Records"},
    {OptionsText::kBestScores, "最高得点", "Best scores"},
    {OptionsText::kEasy, "易しい", "Easy"},
    {OptionsText::kNormal, "普通", "Mid"},
    {OptionsText::kHard, "難しい", "Hard"},
    {OptionsText::kNoBest, "まだなし", "none yet"},
    {OptionsText::kColumnDate, "日時", "Date"},
    {OptionsText::kColumnDifficulty, "難易度", "Level"},
    {OptionsText::kColumnResult, "結果", "Result"},
    {OptionsText::kColumnScore, "得点", "Score"},
    {OptionsText::kColumnLength, "時間", "Time"},
    {OptionsText::kWon, "クリア", "won"},
    {OptionsText::kLost, "失敗", "lost"},
    {OptionsText::kQuit, "中断", "quit"},
    {OptionsText::kUnfinished, "途中", "unfinished"},
    {OptionsText::kNoRunsKept, "記録されたゲームはまだありません", "No games kept yet"},
    {OptionsText::kRunsNotKept, "ゲームを記録できません：", "Games cannot be kept: "},
    {OptionsText::kHelpRecords, "↑↓ 選ぶ　←→ ページ　Enter 決定　Esc 戻る",
     "↑↓ choose   ←→ page   Enter select   Esc back"},
    {OptionsText::kShownOf, "%s / %s 件", "%s of %s"},
    {OptionsText::kWatch, "もう一度見る", "Watch it"},
    {OptionsText::kSaveCopy, "コピーを保存", "Save a copy"},
    {OptionsText::kCopyLink, "リンクをコピー", "Copy link"},
    {OptionsText::kCopySaved, "保存しました：", "Saved as "},
    {OptionsText::kCopyNotSaved, "保存できません：", "Cannot save it: "},
    {OptionsText::kHelpRun, "↑↓ 選ぶ　Enter 決定　Esc 戻る", "↑↓ choose   Enter select   Esc back"},
}};

// A line left out at the end is caught too: the array's last element is then zero-filled, its id
// reads as kTitle, and 0 differs from its place.
constexpr bool InOrder() {
    for (size_t n = 0; n < kLines.size(); ++n) {
        if (static_cast<size_t>(kLines[n].id) != n) return false;
    }
    return true;
}
static_assert(InOrder(), "the lines are in OptionsText order");

}  // namespace

// The text must be a real one, below kCount, as the index is not checked. Every language but
// English gets the Japanese line. The pointer is to a string literal, so it stays valid for the
// whole run and must not be freed.
const char* OptionsLine(OptionsText text, Language language) {
    const Line& line = kLines[static_cast<size_t>(text)];
    return language == Language::kEnglish ? line.en : line.ja;
}
