#include "host/options_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string>

#include "core/world.h"
#include "host/options_texts.h"
#include "host/panel_colours.h"
#include "platform/frame_size.h"
#include "platform/text_canvas.h"

namespace {

// The sheet the menu is drawn on, and its edge.
constexpr int32_t kSheetX = 60, kSheetY = 20, kSheetWidth = 520, kSheetHeight = 440;
constexpr int32_t kEdge = 2;
constexpr int32_t kTitlePoints = 20;
constexpr int32_t kTitleY = 34;
constexpr int32_t kCursorX = 68;
constexpr int32_t kHeartWidth = 24, kHeartHeight = 22;
constexpr int32_t kHelpPoints = 12;
constexpr int32_t kHelpY = 410, kPadHelpY = 430, kNoteY = 390;
// The first page's rows, and the longer pages of keys and buttons: the size and pitch they
// have while there is room, where the first starts, the columns, and the line under them (the
// note that the settings cannot be saved on the first page, the help on the others).
struct RowLayout {
    int32_t points, top, pitch, labelX, valueX, bottom;
};
constexpr RowLayout kFirstRows{18, 92, 38, 100, 350, kNoteY};
constexpr RowLayout kBindingRows{16, 84, 27, 100, 360, kHelpY};
// Rows that do not fit close up, down to a pitch that keeps a few pixels between them and
// room for the heart, and then shrink, down to the smallest size.
constexpr int32_t kRowGap = 2;        // between the last row and the line under it
constexpr int32_t kRowLeading = 4;    // between a row's letters and the next row's
constexpr int32_t kSmallestRowPoints = 10;
// The game's frame shows through at half its brightness: each channel halved, the bit that
// would run into the next channel masked off.
constexpr uint16_t kHalfMask = 0x7BEF;
constexpr char kWaiting[] = "…";
constexpr char kEllipsis[] = "…";  // a text cut short

// Drops the low bits that a channel has no room for: kPink's 255, 128, 128 become 31, 32, 16,
// packed as 0xFC10.
uint16_t Rgb565(Colour c) {
    return static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
}

void Fill(uint16_t* picture, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    for (int32_t row = y; row < y + h; ++row) {
        std::fill_n(picture + row * kFrameWidth + x, w, colour);
    }
}

void Print(uint16_t* picture, int32_t x, int32_t y, int32_t points, Colour c, const std::string& text) {
    PrintOnImage(picture, kFrameWidth, kFrameHeight, x, y, points, c.r, c.g, c.b, text.c_str());
}

// Centres on the sheet, not the frame: a text 200 pixels wide starts at 60 + (520 - 200) / 2 =
// 220. The width is measured at the same size it is printed in, and a text wider than the sheet
// would run over both edges.
void PrintCentred(uint16_t* picture, int32_t y, int32_t points, Colour c, const std::string& text) {
    const int32_t width = CanvasTextWidth(points, text.c_str());
    Print(picture, kSheetX + (kSheetWidth - width) / 2, y, points, c, text);
}

void DimGameFrame(const uint16_t* frame, uint16_t* picture) {
    for (int32_t i = 0; i < kFrameWidth * kFrameHeight; ++i) {
        // White, 0xFFFF, shifts to 0x7FFF, and the mask clears bits 10 and 4, where red's and
        // green's lowest bits landed, giving 0x7BEF.
        picture[i] = frame ? static_cast<uint16_t>((frame[i] >> 1) & kHalfMask) : 0;
    }
}

void DrawSheet(uint16_t* picture) {
    Fill(picture, kSheetX, kSheetY, kSheetWidth, kSheetHeight, Rgb565(kPink));
    // The black goes over the pink and leaves kEdge pixels of it on each side, so the order of the
    // two fills matters.
    Fill(picture, kSheetX + kEdge, kSheetY + kEdge, kSheetWidth - 2 * kEdge, kSheetHeight - 2 * kEdge, 0);
}

// The heart of the game's hearts, (x² + y² - 1)³ = x² y³, with a light spot on its left lobe.
void DrawHeart(uint16_t* picture, int32_t left, int32_t top) {
    for (int32_t py = 0; py < kHeartHeight; ++py) {
        for (int32_t px = 0; px < kHeartWidth; ++px) {
            // Samples the middle of each pixel, which keeps the shape symmetrical: x runs from
            // about -1.25 to 1.25. In the next line y falls as py grows, because picture rows run
            // downwards while the curve's lobes point up.
            const double x = (px + 0.5) / kHeartWidth * 2.6 - 1.3;
            const double y = 1.3 - (py + 0.5) / kHeartHeight * 2.5;
            // A positive value lies outside the curve; those pixels are left alone, so the sheet
            // shows around the heart.
            if (std::pow(x * x + y * y - 1.0, 3.0) - x * x * y * y * y > 0.0) continue;
            const bool spot = std::hypot(x + 0.55, y - 0.6) < 0.22;
            picture[(top + py) * kFrameWidth + left + px] = Rgb565(spot ? kHeartLight : kHeart);
        }
    }
}

std::string Line(OptionsText text, Language language) { return OptionsLine(text, language); }

// The text with each "%s" replaced by the next of the words.
std::string Filled(std::string text, const std::string& first, const std::string& second) {
    // Each search starts again from the front, so the second word finds the next "%s" only because
    // the first is already replaced; the first word must not hold a "%s" itself. A word without a
    // place left is dropped.
    for (const std::string* word : {&first, &second}) {
        const size_t at = text.find("%s");
        if (at != std::string::npos) text.replace(at, 2, *word);
    }
    return text;
}

std::string ScaleValue(int32_t scale, Language language) {
    if (scale == kAutoScale) return Line(OptionsText::kAuto, language);
    return "x" + std::to_string(scale) + " (" + std::to_string(kFrameWidth * scale) + " x " +
           std::to_string(kFrameHeight * scale) + ")";
}

std::string OnOff(bool on, Language language) {
    return Line(on ? OptionsText::kOn : OptionsText::kOff, language);
}

struct Row {
    std::string label;
    std::string value;
};

// An option's value as the screen shows it.
std::string OptionValue(const PlayerOptionRow& option, int32_t value, Language language) {
    switch (option.form) {
        case OptionForm::kScale: return ScaleValue(value, language);
        case OptionForm::kYesNo: return OnOff(value != 0, language);
        case OptionForm::kLanguage: return static_cast<Language>(value) == Language::kEnglish ? "English" : "日本語";
        case OptionForm::kPercent: return std::to_string(value) + "%";
    }
    return "";
}

OptionsText BelowOptionsText(FirstRow row) {
    switch (row) {
        case FirstRow::kKeys: return OptionsText::kKeys;
        case FirstRow::kPad: return OptionsText::kPad;
        case FirstRow::kRecords: return OptionsText::kRecords;
        case FirstRow::kDefaults: return OptionsText::kDefaults;
        default: return OptionsText::kClose;
    }
}

Row FirstPageRowText(const OptionsMenu& menu, const PlayerOptions& s, int row) {
    const Language l = s.language;
    const FirstRow what = FirstPageRow(menu, row);
    if (what == FirstRow::kDefaults && menu.confirmingDefaults) {
        return {Line(OptionsText::kDefaults, l), Line(OptionsText::kDefaultsSure, l)};
    }
    if (!IsOptionRow(what)) return {Line(BelowOptionsText(what), l), ""};
    const PlayerOptionRow& option = OptionRow(OptionOfRow(what));
    return {l == Language::kEnglish ? option.en : option.ja, OptionValue(option, option.get(s), l)};
}

Row BindingRowText(const OptionsMenu& menu, const PlayerOptions& s, int row) {
    const Language l = s.language;
    const int action = ActionAtRow(menu, row);
    if (action >= 0) {
        const auto label = static_cast<OptionsText>(static_cast<int>(OptionsText::kUp) + action);
        const bool waiting = menu.capturing && menu.row == row;
        const std::string bound = menu.page == MenuPage::kKeys ? KeyLabel(s.bindings.keys[action])
                                                               : ButtonLabel(s.bindings.buttons[action]);
        return {Line(label, l), waiting ? kWaiting : bound};
    }
    if (IsSwapRow(menu, row)) return {Line(OptionsText::kSwapConfirmBack, l), OnOff(s.bindings.swapConfirmBack, l)};
    return {Line(OptionsText::kReturn, l), ""};
}

OptionsText TitleOf(MenuPage page) {
    switch (page) {
        case MenuPage::kKeys: return OptionsText::kKeysTitle;
        case MenuPage::kPad: return OptionsText::kPadTitle;
        case MenuPage::kRecords:
        case MenuPage::kRun: return OptionsText::kRecords;
        default: return OptionsText::kTitle;
    }
}

const RowLayout& LayoutOf(MenuPage page) { return page == MenuPage::kFirst ? kFirstRows : kBindingRows; }

void DrawRows(const OptionsMenu& menu, const PlayerOptions& s, uint16_t* picture) {
    const bool first = menu.page == MenuPage::kFirst;
    const RowLayout& layout = LayoutOf(menu.page);
    const RowPlaces places = PlaceRows(menu.page, RowCount(menu));
    for (int row = 0; row < RowCount(menu); ++row) {
        const Row text = first ? FirstPageRowText(menu, s, row) : BindingRowText(menu, s, row);
        const int32_t y = places.top + row * places.pitch;
        const bool chosen = row == menu.row;
        if (chosen) DrawHeart(picture, kCursorX, y + (CanvasPixelSize(places.points) - kHeartHeight) / 2 + 2);
        Print(picture, layout.labelX, y, places.points, chosen ? kGold : kPink, text.label);
        const bool waiting = chosen && menu.capturing;
        Print(picture, layout.valueX, y, places.points, waiting ? kGold : kWhite, text.value);
    }
}

// What the screen waits for: a new key (Esc among them for the options' own), a new button, or
// the second choice of back to defaults.
OptionsText PromptOf(const OptionsMenu& menu) {
    if (!menu.capturing) return OptionsText::kHelpDefaults;
    if (menu.page != MenuPage::kKeys) return OptionsText::kPressButton;
    const bool optionsRow = ActionAtRow(menu, menu.row) == static_cast<int>(Action::kOptions);
    return optionsRow ? OptionsText::kPressOptionsKey : OptionsText::kPressKey;
}

OptionsText HelpOf(MenuPage page) {
    switch (page) {
        case MenuPage::kFirst: return OptionsText::kHelpFirstPage;
        case MenuPage::kRecords: return OptionsText::kHelpRecords;
        case MenuPage::kRun: return OptionsText::kHelpRun;
        default: return OptionsText::kHelpBindings;
    }
}

// What the player can do, at the foot of the sheet: the keys, and the pad's own buttons under
// the swap in use.
void DrawHelp(const OptionsMenu& menu, const PlayerOptions& s, uint16_t* picture) {
    const Language l = s.language;
    if (menu.capturing || menu.confirmingDefaults) {
        PrintCentred(picture, kHelpY, kHelpPoints, kGold, Line(PromptOf(menu), l));
        return;
    }
    const OptionsText help = HelpOf(menu.page);
    PrintCentred(picture, kHelpY, kHelpPoints, kLavender, Line(help, l));
    const bool swap = s.bindings.swapConfirmBack;
    PrintCentred(picture, kPadHelpY, kHelpPoints, kLavender,
                 Filled(Line(OptionsText::kHelpPad, l), swap ? "B" : "A", swap ? "A" : "B"));
}

// --- The records ---

// The best of each difficulty, then the list's columns, its rows and the count shown; the note,
// when the runs are not kept, under the list.
constexpr int32_t kBestHeadingY = 62, kBestTop = 78, kBestPitch = 20;
constexpr int32_t kListHeadY = 146, kListTop = 166, kListPitch = 23;
constexpr int32_t kShownY = 350, kRecordsNoteY = 370, kSmallPitch = 16;
constexpr int32_t kRecordPoints = 14, kSmallPoints = 12;
constexpr int32_t kBestLabelX = 100, kBestScoreRight = 290, kBestResultX = 302;
// The list's columns share out what their widest texts leave between the date and the length,
// at the list's size while they fit, else smaller.
constexpr int32_t kDateX = 96, kLengthRight = 570, kLeastColumnGap = 6, kSmallestListPoints = 10;
enum Column { kDateColumn, kDifficultyColumn, kResultColumn, kScoreColumn, kLengthColumn, kColumns };
// A run's page: its details, its rows, the copy's message under them.
constexpr int32_t kDetailsTop = 70, kDetailsPitch = 26, kDetailsPoints = 16, kDetailsValueX = 250;
constexpr int32_t kRunRowsTop = 216, kRunRowsPitch = 38, kRunRowPoints = 18;
constexpr int32_t kMessageY = 336;
constexpr size_t kNoteLines = 2, kMessageLines = 4;
// Texts stay inside the sheet's edge, with a margin.
constexpr int32_t kTextLeft = 90, kTextRight = kSheetX + kSheetWidth - 20;

void PrintRight(uint16_t* picture, int32_t right, int32_t y, int32_t points, Colour c, const std::string& text) {
    Print(picture, right - CanvasTextWidth(points, text.c_str()), y, points, c, text);
}

std::string DifficultyName(int16_t difficulty, Language l) {
    const int first = static_cast<int>(OptionsText::kEasy);
    return Line(static_cast<OptionsText>(first + std::clamp<int>(difficulty, 0, kDifficultyCount - 1)), l);
}

std::string ResultName(GameResult result, Language l) {
    switch (result) {
        case GameResult::Won: return Line(OptionsText::kWon, l);
        case GameResult::Lost: return Line(OptionsText::kLost, l);
        case GameResult::Quit: return Line(OptionsText::kQuit, l);
        case GameResult::Unfinished: break;
    }
    return Line(OptionsText::kUnfinished, l);
}

void DrawBest(const RecordsPage& page, Language l, uint16_t* picture) {
    Print(picture, kBestLabelX, kBestHeadingY, kSmallPoints, kLavender, Line(OptionsText::kBestScores, l));
    for (int16_t d = 0; d < kDifficultyCount; ++d) {
        const int32_t y = kBestTop + d * kBestPitch;
        Print(picture, kBestLabelX, y, kRecordPoints, kPink, DifficultyName(d, l));
        const size_t at = static_cast<size_t>(d);
        const int best = at < page.best.size() ? page.best[at] : -1;
        if (best < 0) {
            PrintRight(picture, kBestScoreRight, y, kRecordPoints, kWhite, Line(OptionsText::kNoBest, l));
            continue;
        }
        const RunName& run = page.runs[static_cast<size_t>(best)].name;
        PrintRight(picture, kBestScoreRight, y, kRecordPoints, kWhite, std::to_string(run.score));
        Print(picture, kBestResultX, y, kRecordPoints, kWhite, ResultName(run.result, l));
        PrintRight(picture, kLengthRight, y, kRecordPoints, kWhite, RunDateText(run.when));
    }
}

// A run's row as the list shows it, and the list's head.
using ListRow = std::array<std::string, kColumns>;
ListRow RowOfRun(const KeptRun& run, Language l) {
    return {RunDateText(run.name.when), DifficultyName(run.name.difficulty, l), ResultName(run.name.result, l),
            std::to_string(run.name.score), RunLengthText(run.lastTick)};
}
ListRow HeadRow(Language l) {
    return {Line(OptionsText::kColumnDate, l), Line(OptionsText::kColumnDifficulty, l),
            Line(OptionsText::kColumnResult, l), Line(OptionsText::kColumnScore, l),
            Line(OptionsText::kColumnLength, l)};
}

// Where each column begins (the score and the length: where they end, as numbers do).
struct ListColumns {
    int32_t points = kRecordPoints;
    std::array<int32_t, kColumns> x{};
};

ListColumns PlaceColumns(const RecordsPage& page, Language l) {
    ListColumns columns;
    for (columns.points = kRecordPoints;; --columns.points) {
        std::array<int32_t, kColumns> widest{};
        const auto widen = [&](const ListRow& row, int32_t points) {
            for (int c = 0; c < kColumns; ++c) {
                widest[c] = std::max(widest[c], CanvasTextWidth(points, row[static_cast<size_t>(c)].c_str()));
            }
        };
        widen(HeadRow(l), kSmallPoints);
        for (const KeptRun& run : page.runs) widen(RowOfRun(run, l), columns.points);
        int32_t used = 0;
        for (int32_t width : widest) used += width;
        const int32_t gap = (kLengthRight - kDateX - used) / (kColumns - 1);
        if (gap < kLeastColumnGap && columns.points > kSmallestListPoints) continue;
        int32_t x = kDateX;
        for (int c = 0; c < kColumns; ++c) {
            const bool number = c == kScoreColumn || c == kLengthColumn;
            columns.x[static_cast<size_t>(c)] = number ? x + widest[c] : x;
            x += widest[c] + gap;
        }
        return columns;
    }
}

void PrintListRow(const ListColumns& columns, const ListRow& row, int32_t y, int32_t points,
                  const std::array<Colour, kColumns>& inks, uint16_t* picture) {
    for (int c = 0; c < kColumns; ++c) {
        const size_t at = static_cast<size_t>(c);
        if (c == kScoreColumn || c == kLengthColumn) {
            PrintRight(picture, columns.x[at], y, points, inks[at], row[at]);
        } else {
            Print(picture, columns.x[at], y, points, inks[at], row[at]);
        }
    }
}

void DrawListRow(const OptionsMenu& menu, const RecordsPage& page, const ListColumns& columns, int row, int32_t y,
                 Language l, uint16_t* picture) {
    const bool chosen = row == menu.row;
    if (chosen) DrawHeart(picture, kCursorX, y + (CanvasPixelSize(columns.points) - kHeartHeight) / 2 + 2);
    const int run = RunAtRow(menu, row);
    if (run < 0 || static_cast<size_t>(run) >= page.runs.size()) {
        Print(picture, kDateX, y, columns.points, chosen ? kGold : kPink, Line(OptionsText::kReturn, l));
        return;
    }
    const Colour ink = chosen ? kGold : kWhite;
    PrintListRow(columns, RowOfRun(page.runs[static_cast<size_t>(run)], l), y, columns.points,
                 {chosen ? kGold : kPink, ink, ink, ink, ink}, picture);
}

void DrawLines(uint16_t* picture, int32_t y, Colour c, const std::string& text, size_t lines) {
    for (const std::string& line : WrappedText(text, kSmallPoints, kTextRight - kTextLeft, lines)) {
        Print(picture, kTextLeft, y, kSmallPoints, c, line);
        y += kSmallPitch;
    }
}

void DrawRecordsPage(const OptionsMenu& menu, const RecordsPage& page, Language l, uint16_t* picture) {
    DrawBest(page, l, picture);
    const ListColumns columns = PlaceColumns(page, l);
    if (page.runs.empty()) {
        Print(picture, kDateX, kListHeadY, kRecordPoints, kWhite, Line(OptionsText::kNoRunsKept, l));
    } else {
        PrintListRow(columns, HeadRow(l), kListHeadY, kSmallPoints, {kLavender, kLavender, kLavender, kLavender, kLavender},
                     picture);
    }
    const int rows = RowCount(menu);
    const int last = std::min(menu.firstShown + kRecordRowsShown, rows);
    for (int row = menu.firstShown; row < last; ++row) {
        DrawListRow(menu, page, columns, row, kListTop + (row - menu.firstShown) * kListPitch, l, picture);
    }
    // Which of the runs are shown, when they do not all fit.
    const int lastRun = std::min(last, menu.runCount);
    if (rows > kRecordRowsShown && menu.firstShown < lastRun) {
        const std::string shown = std::to_string(menu.firstShown + 1) + "-" + std::to_string(lastRun);
        PrintRight(picture, kLengthRight, kShownY, kSmallPoints, kLavender,
                   Filled(Line(OptionsText::kShownOf, l), shown, std::to_string(menu.runCount)));
    }
    if (!page.note.empty()) {
        DrawLines(picture, kRecordsNoteY, kPink, Line(OptionsText::kRunsNotKept, l) + page.note, kNoteLines);
    }
}

void DrawRunPage(const OptionsMenu& menu, const RecordsPage& page, Language l, uint16_t* picture) {
    if (menu.chosenRun < 0 || static_cast<size_t>(menu.chosenRun) >= page.runs.size()) return;
    const KeptRun& run = page.runs[static_cast<size_t>(menu.chosenRun)];
    const Row details[] = {
        {Line(OptionsText::kColumnDate, l), RunDateText(run.name.when)},
        {Line(OptionsText::kColumnDifficulty, l), DifficultyName(run.name.difficulty, l)},
        {Line(OptionsText::kColumnResult, l), ResultName(run.name.result, l)},
        {Line(OptionsText::kColumnScore, l), std::to_string(run.name.score)},
        {Line(OptionsText::kColumnLength, l), RunLengthText(run.lastTick)},
    };
    int32_t y = kDetailsTop;
    for (const Row& detail : details) {
        Print(picture, kBestLabelX, y, kDetailsPoints, kLavender, detail.label);
        Print(picture, kDetailsValueX, y, kDetailsPoints, kWhite, detail.value);
        y += kDetailsPitch;
    }
    const OptionsText share = page.sharedAsLinks ? OptionsText::kCopyLink : OptionsText::kSaveCopy;
    const OptionsText rows[kRunPageRows] = {OptionsText::kWatch, share, OptionsText::kReturn};
    for (int row = 0; row < kRunPageRows; ++row) {
        const int32_t top = kRunRowsTop + row * kRunRowsPitch;
        const bool chosen = row == menu.row;
        if (chosen) DrawHeart(picture, kCursorX, top + (CanvasPixelSize(kRunRowPoints) - kHeartHeight) / 2 + 2);
        Print(picture, kFirstRows.labelX, top, kRunRowPoints, chosen ? kGold : kPink, Line(rows[row], l));
    }
    if (!page.copyPlace.empty()) {
        DrawLines(picture, kMessageY, kWhite, Line(OptionsText::kCopySaved, l) + page.copyPlace, kMessageLines);
    } else if (!page.copyFailure.empty()) {
        DrawLines(picture, kMessageY, kPink, Line(OptionsText::kCopyNotSaved, l) + page.copyFailure, kMessageLines);
    }
}

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (size_t at = 0; at < text.size();) {
        size_t length = 1;
        while (at + length < text.size() && (static_cast<uint8_t>(text[at + length]) & 0xC0) == 0x80) ++length;
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

}  // namespace

std::vector<std::string> WrappedText(const std::string& text, int32_t points, int32_t width, size_t lines) {
    const auto fits = [&](const std::string& line) { return CanvasTextWidth(points, line.c_str()) <= width; };
    std::vector<std::string> wrapped;
    const std::vector<std::string> characters = Characters(text);
    size_t next = 0;
    while (next < characters.size() && wrapped.size() < lines) {
        std::string line;
        while (next < characters.size() && fits(line + characters[next])) line += characters[next++];
        if (line.empty()) line = characters[next++];  // a character wider than the line: alone
        wrapped.push_back(line);
    }
    if (next < characters.size() && !wrapped.empty()) {
        std::vector<std::string> last = Characters(wrapped.back());
        while (!last.empty() && !fits(std::accumulate(last.begin(), last.end(), std::string()) + kEllipsis)) last.pop_back();
        wrapped.back() = std::accumulate(last.begin(), last.end(), std::string()) + kEllipsis;
    }
    return wrapped;
}

int32_t RowsBottom(MenuPage page) { return LayoutOf(page).bottom - kRowGap; }

RowPlaces PlaceRows(MenuPage page, int rows) {
    const RowLayout& layout = LayoutOf(page);
    for (int32_t points = layout.points;; --points) {
        const int32_t height = CanvasPixelSize(points);
        // From the first row's top to the last one's.
        const int32_t room = RowsBottom(page) - layout.top - height;
        const int32_t pitch = rows > 1 ? std::min(layout.pitch, room / (rows - 1)) : layout.pitch;
        const bool apart = pitch >= std::max(height + kRowLeading, kHeartHeight);
        if (apart || points == kSmallestRowPoints) return RowPlaces{points, layout.top, pitch};
    }
}

void DrawOptionsPicture(const OptionsMenu& menu, const PlayerOptions& settings,
                        const uint16_t* gameFrame, bool cannotSave, uint16_t* picture,
                        const RecordsPage* records) {
    DimGameFrame(gameFrame, picture);
    DrawSheet(picture);
    PrintCentred(picture, kTitleY, kTitlePoints, kGold, Line(TitleOf(menu.page), settings.language));
    const RecordsPage none;
    switch (menu.page) {
        case MenuPage::kRecords: DrawRecordsPage(menu, records ? *records : none, settings.language, picture); break;
        case MenuPage::kRun: DrawRunPage(menu, records ? *records : none, settings.language, picture); break;
        default: DrawRows(menu, settings, picture); break;
    }
    DrawHelp(menu, settings, picture);
    if (cannotSave && menu.page == MenuPage::kFirst) {
        PrintCentred(picture, kNoteY, kHelpPoints, kPink, Line(OptionsText::kCannotSave, settings.language));
    }
}
