#include "host/options_menu.h"

#include <algorithm>

namespace {

// The rows below the options, in their order; the records only where they are offered.
constexpr FirstRow kBelowOptions[] = {FirstRow::kKeys, FirstRow::kPad, FirstRow::kRecords, FirstRow::kDefaults,
                                      FirstRow::kClose};
constexpr int kKeysPageRows = kActionCount + 1;     // the actions, back
constexpr int kPadPageRows = kActionCount + 2;      // the actions, the swap, back

bool ShownOnFirstPage(const OptionsMenu& menu, const PlayerOptionRow& option) {
    switch (option.place) {
        case OptionPlace::kRow:
        case OptionPlace::kHeardRow: return true;
        case OptionPlace::kRowWhereSized: return menu.windowCanBeSized;
        case OptionPlace::kFileOnly: return false;
    }
    return false;
}

int ShownOptions(const OptionsMenu& menu) {
    int shown = 0;
    for (const PlayerOptionRow& option : kPlayerOptions) shown += ShownOnFirstPage(menu, option);
    return shown;
}

bool ShownBelowOptions(const OptionsMenu& menu, FirstRow row) { return row != FirstRow::kRecords || menu.recordsOffered; }

int RowsBelowOptions(const OptionsMenu& menu) {
    int shown = 0;
    for (FirstRow row : kBelowOptions) shown += ShownBelowOptions(menu, row);
    return shown;
}

MenuResult Changed() { return MenuResult{true, false, false}; }
MenuResult Nothing() { return MenuResult{}; }
MenuResult Closed() { return MenuResult{false, false, true}; }

// The scale after this one, or before it: auto, 1, 2, ... up to the largest, round again.
// A scale beyond what fits this desktop (from another machine's settings) steps back into it.
int32_t NextScale(int32_t scale, int32_t largest, int step) {
    if (scale > largest) return step > 0 ? kAutoScale : largest;
    const int32_t count = largest + 1;  // auto and 1 to largest
    // A remainder in C++ can be negative, hence the second count. With largest 2 the count is 3:
    // from 2 a step up gives 3 % 3 = 0, auto, and from auto a step down gives -1 + 3 = 2.
    return ((scale + step) % count + count) % count;
}

// The value after this one, or before it, round the range.
int32_t NextInRange(int32_t value, const OptionRange& range, int step) {
    const int32_t count = range.most - range.least + 1;
    return ((value - range.least + step) % count + count) % count + range.least;
}

// The option's value after Left, Right or Choose (step -1 for Left, 1 otherwise).
int32_t ChangedValue(const OptionsMenu& menu, const PlayerOptionRow& option, int32_t value, int step,
                     bool chosen) {
    switch (option.form) {
        case OptionForm::kScale: return NextScale(value, std::min(menu.largestScale, option.range.most), step);
        case OptionForm::kYesNo:
        case OptionForm::kLanguage: return NextInRange(value, option.range, step);
        case OptionForm::kPercent:
            if (chosen) return value;
            return std::clamp(value + step * option.range.step, option.range.least, option.range.most);
    }
    return value;
}

MenuResult ChangeOption(const OptionsMenu& menu, const PlayerOptionRow& option, PlayerOptions* s, int step,
                        bool chosen) {
    const int32_t before = option.get(*s);
    const int32_t after = ChangedValue(menu, option, before, step, chosen);
    option.set(s, after);
    return MenuResult{after != before, option.place == OptionPlace::kHeardRow, false};
}

// Left, Right or Choose on a row of the first page (step -1 for Left, 1 otherwise).
MenuResult ChangeFirstRow(OptionsMenu* menu, PlayerOptions* s, int step, bool chosen) {
    const FirstRow row = FirstPageRow(*menu, menu->row);
    if (IsOptionRow(row)) return ChangeOption(*menu, OptionRow(OptionOfRow(row)), s, step, chosen);
    switch (row) {
        case FirstRow::kKeys:
        case FirstRow::kPad:
            if (!chosen) return Nothing();
            menu->page = row == FirstRow::kKeys ? MenuPage::kKeys : MenuPage::kPad;
            menu->row = 0;
            return Nothing();
        case FirstRow::kRecords: {
            if (!chosen) return Nothing();
            menu->page = MenuPage::kRecords;
            menu->row = 0;
            menu->firstShown = 0;
            menu->chosenRun = -1;
            MenuResult opened;
            opened.recordsOpened = true;
            return opened;
        }
        case FirstRow::kDefaults: {
            if (!chosen) return Nothing();
            if (!menu->confirmingDefaults) {
                menu->confirmingDefaults = true;
                return Nothing();
            }
            menu->confirmingDefaults = false;
            // The player reads the screen in the language chosen: that stays.
            PlayerOptions defaults;
            defaults.language = s->language;
            *s = defaults;
            return Changed();
        }
        case FirstRow::kClose: return chosen ? Closed() : Nothing();
        default: return Nothing();
    }
}

FirstRow RowOfPage(MenuPage page) {
    switch (page) {
        case MenuPage::kKeys: return FirstRow::kKeys;
        case MenuPage::kPad: return FirstRow::kPad;
        default: return FirstRow::kRecords;
    }
}

void BackToFirstPage(OptionsMenu* menu) {
    const FirstRow from = RowOfPage(menu->page);
    menu->page = MenuPage::kFirst;
    menu->row = FirstPagePlace(*menu, from);
}

// The records page's rows shown follow the cursor: a screenful that holds it.
void ShowCursorRow(OptionsMenu* menu) {
    if (menu->row < menu->firstShown) menu->firstShown = menu->row;
    if (menu->row >= menu->firstShown + kRecordRowsShown) menu->firstShown = menu->row - kRecordRowsShown + 1;
}

void BackToRecords(OptionsMenu* menu) {
    menu->page = MenuPage::kRecords;
    menu->row = menu->chosenRun;
    menu->chosenRun = -1;
    ShowCursorRow(menu);
}

MenuResult ChangeRecordsRow(OptionsMenu* menu) {
    const int run = RunAtRow(*menu, menu->row);
    if (run < 0) {
        BackToFirstPage(menu);
        return Nothing();
    }
    menu->page = MenuPage::kRun;
    menu->chosenRun = run;
    menu->row = 0;
    return Nothing();
}

MenuResult ChangeRunRow(OptionsMenu* menu) {
    MenuResult result;
    switch (static_cast<RunRow>(menu->row)) {
        case RunRow::kWatch:
            result.watchRun = true;
            result.closed = true;
            return result;
        case RunRow::kSaveCopy: result.copyRun = true; return result;
        case RunRow::kBack: BackToRecords(menu); return result;
    }
    return result;
}

MenuResult ChangeBindingRow(OptionsMenu* menu, PlayerOptions* s, bool chosen) {
    if (IsSwapRow(*menu, menu->row)) {
        s->bindings.swapConfirmBack = !s->bindings.swapConfirmBack;
        return Changed();
    }
    if (!chosen) return Nothing();
    if (ActionAtRow(*menu, menu->row) >= 0) {
        menu->capturing = true;
    } else {
        BackToFirstPage(menu);
    }
    return Nothing();
}

MenuResult Choose(OptionsMenu* menu, PlayerOptions* s) {
    switch (menu->page) {
        case MenuPage::kFirst: return ChangeFirstRow(menu, s, 1, true);
        case MenuPage::kRecords: return ChangeRecordsRow(menu);
        case MenuPage::kRun: return ChangeRunRow(menu);
        default: return ChangeBindingRow(menu, s, true);
    }
}

// Up and Down go round the page; on the records page Left and Right move a screenful.
void MoveCursor(OptionsMenu* menu, MenuInput input) {
    const int rows = RowCount(*menu);
    if (input == MenuInput::kUp) menu->row = (menu->row + rows - 1) % rows;
    if (input == MenuInput::kDown) menu->row = (menu->row + 1) % rows;
    if (input == MenuInput::kLeft) menu->row = std::max(menu->row - kRecordRowsShown, 0);
    if (input == MenuInput::kRight) menu->row = std::min(menu->row + kRecordRowsShown, rows - 1);
    if (menu->page == MenuPage::kRecords) ShowCursorRow(menu);
}

MenuResult Back(OptionsMenu* menu) {
    if (menu->page == MenuPage::kFirst) return Closed();
    if (menu->page == MenuPage::kRun) {
        BackToRecords(menu);
    } else {
        BackToFirstPage(menu);
    }
    return Nothing();
}

MenuResult Captured(OptionsMenu* menu) {
    menu->capturing = false;
    return Changed();
}

}  // namespace

OptionsMenu OpenedMenu(bool windowCanBeSized, int32_t largestScale) {
    OptionsMenu menu;
    menu.windowCanBeSized = windowCanBeSized;
    // At least 1, so that NextScale has auto and one real size to step between.
    menu.largestScale = std::clamp(largestScale, 1, kLargestScale);
    return menu;
}

int RowCount(const OptionsMenu& menu) {
    switch (menu.page) {
        case MenuPage::kFirst: return ShownOptions(menu) + RowsBelowOptions(menu);
        case MenuPage::kKeys: return kKeysPageRows;
        case MenuPage::kPad: return kPadPageRows;
        case MenuPage::kRecords: return menu.runCount + 1;
        case MenuPage::kRun: return kRunPageRows;
    }
    return 0;
}

FirstRow FirstPageRow(const OptionsMenu& menu, int row) {
    int place = 0;
    for (const PlayerOptionRow& option : kPlayerOptions) {
        if (!ShownOnFirstPage(menu, option)) continue;
        if (place == row) return static_cast<FirstRow>(option.option);
        ++place;
    }
    for (FirstRow below : kBelowOptions) {
        if (!ShownBelowOptions(menu, below)) continue;
        if (place == row) return below;
        ++place;
    }
    return FirstRow::kClose;
}

int FirstPagePlace(const OptionsMenu& menu, FirstRow row) {
    OptionsMenu first = menu;
    first.page = MenuPage::kFirst;
    for (int place = 0; place < RowCount(first); ++place) {
        if (FirstPageRow(first, place) == row) return place;
    }
    return -1;
}

bool IsOptionRow(FirstRow row) { return static_cast<int>(row) < kPlayerOptionCount; }

PlayerOption OptionOfRow(FirstRow row) { return static_cast<PlayerOption>(row); }

int ActionAtRow(const OptionsMenu& menu, int row) {
    const bool bindings = menu.page == MenuPage::kKeys || menu.page == MenuPage::kPad;
    return bindings && row < kActionCount ? row : -1;
}

int RunAtRow(const OptionsMenu& menu, int row) {
    return menu.page == MenuPage::kRecords && row >= 0 && row < menu.runCount ? row : -1;
}

bool IsSwapRow(const OptionsMenu& menu, int row) {
    return menu.page == MenuPage::kPad && row == kActionCount;
}

MenuResult StepMenu(OptionsMenu* menu, PlayerOptions* settings, MenuInput input) {
    if (menu->capturing) {
        if (input == MenuInput::kBack || input == MenuInput::kClose) menu->capturing = false;
        return Nothing();
    }
    // Anything but a second choice of back to defaults leaves it as it is.
    const bool confirming = menu->confirmingDefaults && input == MenuInput::kChoose;
    menu->confirmingDefaults = confirming;
    const bool first = menu->page == MenuPage::kFirst;
    switch (input) {
        case MenuInput::kUp:
        case MenuInput::kDown: MoveCursor(menu, input); return Nothing();
        case MenuInput::kLeft:
        case MenuInput::kRight: {
            const int step = input == MenuInput::kLeft ? -1 : 1;
            if (first) return ChangeFirstRow(menu, settings, step, false);
            if (menu->page == MenuPage::kRecords) MoveCursor(menu, input);
            return IsSwapRow(*menu, menu->row) ? ChangeBindingRow(menu, settings, false) : Nothing();
        }
        case MenuInput::kChoose: return Choose(menu, settings);
        case MenuInput::kBack: return Back(menu);
        case MenuInput::kClose: return Closed();
    }
    return Nothing();
}

MenuResult TakeKey(OptionsMenu* menu, PlayerOptions* settings, int32_t scancode) {
    const int action = ActionAtRow(*menu, menu->row);
    if (!menu->capturing || menu->page != MenuPage::kKeys || action < 0) return Nothing();
    if (!BindKey(&settings->bindings, static_cast<Action>(action), scancode)) return Nothing();
    return Captured(menu);
}

MenuResult PressKey(OptionsMenu* menu, PlayerOptions* settings, const MenuKeyPress& press) {
    // Either key of a pair of modifiers is the one held: both are the same binding.
    if (BoundFormOfKey(press.scancode) == menu->heldKey) return Nothing();
    if (!menu->capturing) {
        if (!press.input) return Nothing();
        const MenuResult stepped = StepMenu(menu, settings, *press.input);
        // The key that began the wait is no new key until it has been let go.
        if (menu->capturing) menu->heldKey = BoundFormOfKey(press.scancode);
        return stepped;
    }
    if (press.repeat) return Nothing();
    const bool optionsRow = ActionAtRow(*menu, menu->row) == static_cast<int>(Action::kOptions);
    const bool keysPage = menu->page == MenuPage::kKeys;
    if (press.escape && !(keysPage && optionsRow)) {
        menu->heldKey = BoundFormOfKey(press.scancode);
        return StepMenu(menu, settings, MenuInput::kBack);
    }
    if (!keysPage) return Nothing();
    const MenuResult taken = TakeKey(menu, settings, press.scancode);
    if (!menu->capturing) menu->heldKey = BoundFormOfKey(press.scancode);
    return taken;
}

MenuResult PressButton(OptionsMenu* menu, PlayerOptions* settings, int32_t button,
                       std::optional<MenuInput> input) {
    if (button == menu->heldButton) return Nothing();
    if (!menu->capturing) {
        if (!input) return Nothing();
        const MenuResult stepped = StepMenu(menu, settings, *input);
        if (menu->capturing) menu->heldButton = button;
        return stepped;
    }
    if (menu->page != MenuPage::kPad) {
        if (input == MenuInput::kBack) {
            menu->heldButton = button;
            return StepMenu(menu, settings, MenuInput::kBack);
        }
        return Nothing();
    }
    const int action = ActionAtRow(*menu, menu->row);
    menu->heldButton = button;
    if (action >= 0 && settings->bindings.buttons[action] == button) {
        return StepMenu(menu, settings, MenuInput::kBack);
    }
    return TakeButton(menu, settings, button);
}

void ReleaseKey(OptionsMenu* menu, int32_t scancode) {
    if (menu->heldKey == BoundFormOfKey(scancode)) menu->heldKey = kNoKey;
}

void ReleaseButton(OptionsMenu* menu, int32_t button) {
    if (menu->heldButton == button) menu->heldButton = kNoButton;
}

MenuResult TakeButton(OptionsMenu* menu, PlayerOptions* settings, int32_t button) {
    const int action = ActionAtRow(*menu, menu->row);
    if (!menu->capturing || menu->page != MenuPage::kPad || action < 0) return Nothing();
    BindButton(&settings->bindings, static_cast<Action>(action), button);
    return Captured(menu);
}
