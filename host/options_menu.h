#pragma once
// What the options screen shows and how the player moves through it: the first page (the
// options of host/player_options.h in the table's order, then keys, pad buttons, records, back
// to defaults, close), a page of keys and a page of pad buttons, each action of which is rebound
// by choosing it and pressing the new key or button, and the records: the kept runs, a list
// that scrolls, and the page of a run chosen from it (watch it, save a copy). Plain rules over
// the player's settings: the screen around them draws the menu and applies what changed.

#include <cstdint>
#include <optional>

#include "host/settings_text.h"

enum class MenuPage : uint8_t { kFirst, kKeys, kPad, kRecords, kRun };

// How many rows of the records page's list are shown at once: the list scrolls under them.
constexpr int kRecordRowsShown = 8;
// The rows of a run's page.
enum class RunRow : uint8_t { kWatch, kSaveCopy, kBack };
constexpr int kRunPageRows = 3;

// What a row of the first page is: an option, by its name in the table (the option's own
// number), or one of the rows below the options.
enum class FirstRow : uint8_t {
#define NUI_FIRST_ROW(Name, ...) k##Name,
    NUI_PLAYER_OPTION_LIST(NUI_FIRST_ROW)
#undef NUI_FIRST_ROW
    kKeys, kPad, kRecords, kDefaults, kClose
};
static_assert(static_cast<int>(FirstRow::kKeys) == kPlayerOptionCount, "the options' rows come first");

struct OptionsMenu {
    MenuPage page = MenuPage::kFirst;
    int row = 0;             // of the page, from 0 at the top
    bool capturing = false;  // waiting for the new key or button of the action at the row
    bool confirmingDefaults = false;  // back to defaults chosen once: choosing it again resets
    // The key or button that began the wait, was just taken for a binding or stopped the wait:
    // it does nothing more until it is released (a held key repeats; a bound key means
    // something now).
    // A modifier is held as its pair: the other Shift pressed meanwhile is the same binding.
    int32_t heldKey = kNoKey;
    int32_t heldButton = kNoButton;
    // What the window allows: a window size to choose (none in a page), up to this scale.
    bool windowCanBeSized = true;
    int32_t largestScale = 2;
    // Whether the records are offered (the system keeps runs: not the web build).
    bool recordsOffered = true;
    // The records page: how many runs it lists (then its back row), and the first row shown.
    int runCount = 0;
    int firstShown = 0;
    int chosenRun = -1;  // the run whose page is shown, from 0 at the top of the list
};

enum class MenuInput : uint8_t { kUp, kDown, kLeft, kRight, kChoose, kBack, kClose };

struct MenuResult {
    bool settingsChanged = false;
    bool playSample = false;  // the volume changed: let it be heard
    bool closed = false;
    bool recordsOpened = false;  // the records page opened: its runs are to be read
    bool watchRun = false;       // the chosen run is to be watched (the screen closes)
    bool copyRun = false;        // the chosen run is to be saved as a copy
};

// The menu as it opens.
OptionsMenu OpenedMenu(bool windowCanBeSized, int32_t largestScale);

// The rows of the menu's page, and what the row at a place is.
int RowCount(const OptionsMenu& menu);
FirstRow FirstPageRow(const OptionsMenu& menu, int row);
// The place of a row of the first page, from 0 at the top, or -1 where it is not shown.
int FirstPagePlace(const OptionsMenu& menu, FirstRow row);
// Whether the row is an option's, and which.
bool IsOptionRow(FirstRow row);
PlayerOption OptionOfRow(FirstRow row);
// On the pages of keys and buttons: the action at the row, or -1 for the rows below them
// (the swap of confirm and back, back to the first page).
int ActionAtRow(const OptionsMenu& menu, int row);
bool IsSwapRow(const OptionsMenu& menu, int row);
// On the records page: the run at the row, or -1 for the back row under them.
int RunAtRow(const OptionsMenu& menu, int row);

// One step of the menu. While it waits for a key or button, kBack and kClose stop waiting and
// nothing else does anything. Choosing back to defaults asks first: only a second choice, right
// after, puts every setting but the language back to its default. On the records page Left and
// Right move a screenful of rows, and the rows shown follow the cursor; choosing a run opens
// its page, back from it returns to the run in the list.
MenuResult StepMenu(OptionsMenu* menu, PlayerOptions* settings, MenuInput input);

// A key pressed while the screen is open: its scancode, what it means on the screen (none for
// a key that means nothing there), whether it is Esc and whether it is a held key repeating.
struct MenuKeyPress {
    int32_t scancode = kNoKey;
    std::optional<MenuInput> input;
    bool escape = false;
    bool repeat = false;
};
// While the menu waits on the page of keys, the key is the new one; Esc stops the wait, except
// for the options' own key, which Esc is then. Otherwise the key's meaning steps the menu.
MenuResult PressKey(OptionsMenu* menu, PlayerOptions* settings, const MenuKeyPress& press);
// While the menu waits on the page of buttons, the button is the new one, and the action's
// present one stops the wait; on the page of keys a button that means back stops it. Otherwise
// the button's meaning steps the menu.
MenuResult PressButton(OptionsMenu* menu, PlayerOptions* settings, int32_t button,
                       std::optional<MenuInput> input);
void ReleaseKey(OptionsMenu* menu, int32_t scancode);
void ReleaseButton(OptionsMenu* menu, int32_t button);
// The key or (bound) button the player pressed while the menu waited for one: bound to the
// action at the row, in exchange for the action's old one where another action had it.
MenuResult TakeKey(OptionsMenu* menu, PlayerOptions* settings, int32_t scancode);
MenuResult TakeButton(OptionsMenu* menu, PlayerOptions* settings, int32_t button);
