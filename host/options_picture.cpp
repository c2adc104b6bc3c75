#include "host/options_picture.h"

#include <algorithm>
#include <cmath>
#include <string>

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

void PrintCentred(uint16_t* picture, int32_t y, int32_t points, Colour c, const std::string& text) {
    const int32_t width = CanvasTextWidth(points, text.c_str());
    Print(picture, kSheetX + (kSheetWidth - width) / 2, y, points, c, text);
}

void DimGameFrame(const uint16_t* frame, uint16_t* picture) {
    for (int32_t i = 0; i < kFrameWidth * kFrameHeight; ++i) {
        picture[i] = frame ? static_cast<uint16_t>((frame[i] >> 1) & kHalfMask) : 0;
    }
}

void DrawSheet(uint16_t* picture) {
    Fill(picture, kSheetX, kSheetY, kSheetWidth, kSheetHeight, Rgb565(kPink));
    Fill(picture, kSheetX + kEdge, kSheetY + kEdge, kSheetWidth - 2 * kEdge, kSheetHeight - 2 * kEdge, 0);
}

// The heart of the game's hearts, (x² + y² - 1)³ = x² y³, with a light spot on its left lobe.
void DrawHeart(uint16_t* picture, int32_t left, int32_t top) {
    for (int32_t py = 0; py < kHeartHeight; ++py) {
        for (int32_t px = 0; px < kHeartWidth; ++px) {
            const double x = (px + 0.5) / kHeartWidth * 2.6 - 1.3;
            const double y = 1.3 - (py + 0.5) / kHeartHeight * 2.5;
            if (std::pow(x * x + y * y - 1.0, 3.0) - x * x * y * y * y > 0.0) continue;
            const bool spot = std::hypot(x + 0.55, y - 0.6) < 0.22;
            picture[(top + py) * kFrameWidth + left + px] = Rgb565(spot ? kHeartLight : kHeart);
        }
    }
}

std::string Line(OptionsText text, Language language) { return OptionsLine(text, language); }

// The text with each "%s" replaced by the next of the words.
std::string Filled(std::string text, const std::string& first, const std::string& second) {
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

// What the player can do, at the foot of the sheet: the keys, and the pad's own buttons under
// the swap in use.
void DrawHelp(const OptionsMenu& menu, const PlayerOptions& s, uint16_t* picture) {
    const Language l = s.language;
    if (menu.capturing || menu.confirmingDefaults) {
        PrintCentred(picture, kHelpY, kHelpPoints, kGold, Line(PromptOf(menu), l));
        return;
    }
    const OptionsText help = menu.page == MenuPage::kFirst ? OptionsText::kHelpFirstPage : OptionsText::kHelpBindings;
    PrintCentred(picture, kHelpY, kHelpPoints, kLavender, Line(help, l));
    const bool swap = s.bindings.swapConfirmBack;
    PrintCentred(picture, kPadHelpY, kHelpPoints, kLavender,
                 Filled(Line(OptionsText::kHelpPad, l), swap ? "B" : "A", swap ? "A" : "B"));
}

}  // namespace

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
                        const uint16_t* gameFrame, bool cannotSave, uint16_t* picture) {
    DimGameFrame(gameFrame, picture);
    DrawSheet(picture);
    PrintCentred(picture, kTitleY, kTitlePoints, kGold, Line(TitleOf(menu.page), settings.language));
    DrawRows(menu, settings, picture);
    DrawHelp(menu, settings, picture);
    if (cannotSave && menu.page == MenuPage::kFirst) {
        PrintCentred(picture, kNoteY, kHelpPoints, kPink, Line(OptionsText::kCannotSave, settings.language));
    }
}
