// The options screen's menu: moving through its pages, changing each setting, rebinding a key
// or a button by pressing it, and leaving the screen, with the keyboard or a pad alone.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <vector>

#include "host/options_menu.h"
#include "support/menu_walk.h"

namespace {

// Drives the options menu without a window: inputs go through StepMenu, captured keys and buttons
// through TakeKey and TakeButton, and the tests look at the menu, the settings and the returned
// result. Walk holds these three together, so that a test reads as a series of presses. Rows are
// mostly found by meaning instead of by number, because the first page has one row fewer when the
// window cannot be sized. A key or button is taken only after its action has been chosen, which
// puts the menu into capturing.
int Index(Action a) { return static_cast<int>(a); }


using In = MenuInput;

TEST(OptionsMenu, EachRowOfTheFirstPageChangesItsSetting) {
    const struct {
        FirstRow row;
        std::initializer_list<MenuInput> inputs;
        PlayerOptions expected;
        bool sample;
    } cases[] = {
        {FirstRow::kScale, {In::kRight}, {.scale = 1}, false},
        {FirstRow::kScale, {In::kRight, In::kRight, In::kRight}, {.scale = 3}, false},
        {FirstRow::kScale, {In::kRight, In::kRight, In::kRight, In::kRight}, {.scale = kAutoScale}, false},
        {FirstRow::kScale, {In::kLeft}, {.scale = 3}, false},
        {FirstRow::kScale, {In::kChoose, In::kChoose}, {.scale = 2}, false},
        {FirstRow::kFullscreen, {In::kRight}, {.fullscreen = true}, false},
        {FirstRow::kFullscreen, {In::kLeft, In::kChoose}, {.fullscreen = false}, false},
        {FirstRow::kLanguage, {In::kRight}, {.language = Language::kEnglish}, false},
        {FirstRow::kLanguage, {In::kLeft, In::kChoose}, {.language = Language::kJapanese}, false},
        {FirstRow::kVolume, {In::kLeft, In::kLeft}, {.volume = 80}, true},
        {FirstRow::kVolume, {In::kRight}, {.volume = 100}, true},
        {FirstRow::kVolume, {In::kChoose}, {}, true},
    };
    for (const auto& c : cases) {
        Walk w;
        w.To(c.row);
        w.Do(c.inputs);
        EXPECT_EQ(w.settings, c.expected) << static_cast<int>(c.row);
        EXPECT_EQ(w.last.playSample, c.sample) << static_cast<int>(c.row);
        EXPECT_FALSE(w.last.closed);
    }
}

// The first page's rows from the top.
std::vector<FirstRow> RowsOf(const OptionsMenu& menu) {
    std::vector<FirstRow> rows;
    for (int row = 0; row < RowCount(menu); ++row) rows.push_back(FirstPageRow(menu, row));
    return rows;
}

TEST(OptionsMenu, UpAndDownGoRoundAndThePageWithoutAWindowSizeHasNoSuchRow) {
    Walk w;
    w.Do({In::kUp});
    EXPECT_EQ(FirstPageRow(w.menu, w.menu.row), FirstRow::kClose);
    w.Do({In::kDown});
    EXPECT_EQ(w.menu.row, 0);
    std::vector<FirstRow> sized = RowsOf(w.menu);
    const auto shown = std::count_if(std::begin(kPlayerOptions), std::end(kPlayerOptions),
                                     [](const PlayerOptionRow& o) { return o.place != OptionPlace::kFileOnly; });
    ASSERT_EQ(sized.size(), static_cast<size_t>(shown + 5)) << "every option shown has its row";
    EXPECT_EQ(std::vector<FirstRow>(sized.end() - 5, sized.end()),
              (std::vector<FirstRow>{FirstRow::kKeys, FirstRow::kPad, FirstRow::kRecords, FirstRow::kDefaults,
                                     FirstRow::kClose}));
    for (int row = 0; row < RowCount(w.menu); ++row) EXPECT_EQ(FirstPagePlace(w.menu, sized[row]), row);

    // The page: no window size, and no records (it keeps no runs).
    OptionsMenu page = OpenedMenu(false, 1);
    page.recordsOffered = false;
    std::erase(sized, FirstRow::kScale);
    std::erase(sized, FirstRow::kRecords);
    EXPECT_EQ(RowsOf(page), sized) << "the same rows in the same order, without the window size and records";
    EXPECT_EQ(FirstPagePlace(page, FirstRow::kScale), -1);
    EXPECT_EQ(FirstPagePlace(page, FirstRow::kRecords), -1);
    page.row = FirstPagePlace(page, FirstRow::kDefaults) + 1;
    EXPECT_EQ(FirstPageRow(page, page.row), FirstRow::kClose);
}

TEST(OptionsMenu, AScaleFromALargerDesktopStepsBackIntoThisOne) {
    Walk w;
    // 6 is beyond the largest scale of 3. Left comes down to 3 at once, and right goes on to
    // automatic as it does from 3.
    w.settings.scale = 6;
    w.Do({In::kLeft});
    EXPECT_EQ(w.settings.scale, 3);
    w.settings.scale = 6;
    w.Do({In::kRight});
    EXPECT_EQ(w.settings.scale, kAutoScale);
}

TEST(OptionsMenu, CloseBackAndDefaults) {
    Walk w;
    w.Do({In::kBack});
    EXPECT_TRUE(w.last.closed) << "back on the first page closes the screen";
    Walk close;
    close.To(FirstRow::kClose);
    close.Do({In::kChoose});
    EXPECT_TRUE(close.last.closed);
    Walk anywhere;
    anywhere.To(FirstRow::kKeys);
    anywhere.Do({In::kChoose, In::kDown, In::kClose});
    EXPECT_TRUE(anywhere.last.closed) << "the options key closes it from any page";
}

// Back to defaults asks first: a second choice right after resets everything but the language;
// anything else in between leaves the settings as they are.
TEST(OptionsMenu, BackToDefaultsAsksFirstAndKeepsTheLanguage) {
    PlayerOptions changed;
    changed.volume = 30;
    changed.language = Language::kEnglish;
    BindKey(&changed.bindings, Action::kFire, SDL_SCANCODE_Z);
    PlayerOptions reset;
    reset.language = Language::kEnglish;
    const struct {
        std::initializer_list<MenuInput> inputs;
        bool reset;
        bool asking;  // after the inputs
    } cases[] = {
        {{In::kRight}, false, false},
        {{In::kChoose}, false, true},
        {{In::kChoose, In::kChoose}, true, false},
        {{In::kChoose, In::kDown, In::kUp, In::kChoose}, false, true},
        {{In::kChoose, In::kLeft, In::kChoose}, false, true},
        {{In::kChoose, In::kLeft, In::kChoose, In::kChoose}, true, false},
    };
    for (const auto& c : cases) {
        Walk w;
        w.settings = changed;
        w.To(FirstRow::kDefaults);
        w.Do(c.inputs);
        EXPECT_EQ(w.settings, c.reset ? reset : changed) << c.inputs.size();
        EXPECT_EQ(w.last.settingsChanged, c.reset) << c.inputs.size();
        EXPECT_EQ(w.menu.confirmingDefaults, c.asking) << c.inputs.size();
    }
    Walk back;
    back.settings = changed;
    back.To(FirstRow::kDefaults);
    back.Do({In::kChoose, In::kBack});
    EXPECT_TRUE(back.last.closed) << "back still closes the screen, and resets nothing";
    EXPECT_EQ(back.settings, changed);
}

TEST(OptionsMenu, AKeyIsReboundByChoosingTheActionAndPressingIt) {
    Walk w;
    w.To(FirstRow::kKeys);
    w.Do({In::kChoose});
    ASSERT_EQ(w.menu.page, MenuPage::kKeys);
    for (int n = 0; n < Index(Action::kBack); ++n) w.Do({In::kDown});
    EXPECT_EQ(ActionAtRow(w.menu, w.menu.row), Index(Action::kBack));
    w.Do({In::kChoose});
    EXPECT_TRUE(w.menu.capturing);
    // Arrows and Enter are keys to bind now, not moves.
    const MenuResult taken = TakeKey(&w.menu, &w.settings, SDL_SCANCODE_LSHIFT);
    EXPECT_TRUE(taken.settingsChanged);
    EXPECT_FALSE(w.menu.capturing);
    EXPECT_EQ(w.settings.bindings.keys[Index(Action::kBack)], SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(w.settings.bindings.keys[Index(Action::kFire)], SDL_SCANCODE_LCTRL)
        << "fire had Shift: it takes back's old Ctrl in exchange";
    // Esc as the new key: refused, still waiting; back (Esc's meaning) stops waiting, unchanged.
    w.Do({In::kChoose});
    const PlayerOptions before = w.settings;
    EXPECT_FALSE(TakeKey(&w.menu, &w.settings, SDL_SCANCODE_ESCAPE).settingsChanged);
    EXPECT_TRUE(w.menu.capturing);
    w.Do({In::kBack});
    EXPECT_FALSE(w.menu.capturing);
    EXPECT_EQ(w.settings, before);
    // The last row leads back to the first page, onto the keys row.
    w.Do({In::kUp});
    for (int n = w.menu.row; n > 0; --n) w.Do({In::kUp});
    w.Do({In::kUp});
    EXPECT_EQ(ActionAtRow(w.menu, w.menu.row), -1);
    w.Do({In::kChoose});
    EXPECT_EQ(w.menu.page, MenuPage::kFirst);
    EXPECT_EQ(FirstPageRow(w.menu, w.menu.row), FirstRow::kKeys);
}

// Keys as the screen hands them to the menu: a press (what it means on the screen, Esc, a
// repeat) and a release.
struct Key {
    enum Kind : uint8_t { kDown, kRepeat, kUp } kind;
    int32_t scancode;
    std::optional<MenuInput> input;
};
constexpr int32_t kEsc = SDL_SCANCODE_ESCAPE;

MenuResult Hand(Walk* w, const Key& key) {
    if (key.kind == Key::kUp) {
        ReleaseKey(&w->menu, key.scancode);
        return MenuResult{};
    }
    const MenuKeyPress press{key.scancode, key.input, key.scancode == kEsc, key.kind == Key::kRepeat};
    return w->last = PressKey(&w->menu, &w->settings, press);
}

// On the page of keys, the row of the action, waiting for its new key: chosen with Enter, which
// is still held.
Walk WaitingForKeyOf(Action action, const Bindings& bindings) {
    Walk w;
    w.settings.bindings = bindings;
    w.To(FirstRow::kKeys);
    w.Do({In::kChoose});
    for (int n = 0; n < Index(action); ++n) w.Do({In::kDown});
    Hand(&w, {Key::kDown, SDL_SCANCODE_RETURN, In::kChoose});
    return w;
}

// A key taken for a binding, or that stopped the wait, does nothing more until it is released,
// even where it now means choose or back; every binding can be set back, the options' to Esc.
TEST(OptionsMenu, AKeyTakenForABindingActsOnlyOnceReleased) {
    Bindings optionsOnO = DefaultBindings();
    BindKey(&optionsOnO, Action::kOptions, SDL_SCANCODE_O);
    Bindings backOnX = DefaultBindings();
    BindKey(&backOnX, Action::kBack, SDL_SCANCODE_X);
    Bindings fireOnZ = DefaultBindings();
    BindKey(&fireOnZ, Action::kFire, SDL_SCANCODE_Z);
    const struct {
        const char* what;
        Action action;
        Bindings before;
        std::vector<Key> keys;
        int32_t bound;        // the action's key after the keys
        bool waiting;         // still waiting for a key
        MenuPage page;
    } cases[] = {
        {"fire to right Shift, Shift repeating and pressed again before its release",
         Action::kFire, fireOnZ,
         {{Key::kDown, SDL_SCANCODE_RSHIFT, {}}, {Key::kRepeat, SDL_SCANCODE_RSHIFT, In::kChoose},
          {Key::kDown, SDL_SCANCODE_RSHIFT, In::kChoose}},
         SDL_SCANCODE_LSHIFT, false, MenuPage::kKeys},
        {"fire to left Shift with right Shift pressed meanwhile (as xdotool presses right Shift)",
         Action::kFire, fireOnZ,
         {{Key::kDown, SDL_SCANCODE_LSHIFT, {}}, {Key::kDown, SDL_SCANCODE_RSHIFT, In::kChoose},
          {Key::kUp, SDL_SCANCODE_LSHIFT, {}}, {Key::kUp, SDL_SCANCODE_RSHIFT, {}}},
         SDL_SCANCODE_LSHIFT, false, MenuPage::kKeys},
        {"back to left Ctrl with right Ctrl pressed meanwhile", Action::kBack, backOnX,
         {{Key::kDown, SDL_SCANCODE_LCTRL, {}}, {Key::kDown, SDL_SCANCODE_RCTRL, In::kBack}},
         SDL_SCANCODE_LCTRL, false, MenuPage::kKeys},
        {"fire to right Shift, released, then pressed: a choice again", Action::kFire, fireOnZ,
         {{Key::kDown, SDL_SCANCODE_RSHIFT, {}}, {Key::kUp, SDL_SCANCODE_RSHIFT, {}},
          {Key::kDown, SDL_SCANCODE_RSHIFT, In::kChoose}},
         SDL_SCANCODE_LSHIFT, true, MenuPage::kKeys},
        {"back to right Ctrl stays on the page", Action::kBack, backOnX,
         {{Key::kDown, SDL_SCANCODE_RCTRL, {}}, {Key::kRepeat, SDL_SCANCODE_RCTRL, In::kBack},
          {Key::kDown, SDL_SCANCODE_RCTRL, In::kBack}},
         SDL_SCANCODE_LCTRL, false, MenuPage::kKeys},
        {"back to right Alt stays on the page", Action::kBack, backOnX,
         {{Key::kDown, SDL_SCANCODE_RALT, {}}, {Key::kRepeat, SDL_SCANCODE_RALT, In::kBack}},
         SDL_SCANCODE_LALT, false, MenuPage::kKeys},
        {"back to right Ctrl, released: back leaves the page", Action::kBack, backOnX,
         {{Key::kDown, SDL_SCANCODE_RCTRL, {}}, {Key::kUp, SDL_SCANCODE_RCTRL, {}},
          {Key::kDown, SDL_SCANCODE_RCTRL, In::kBack}},
         SDL_SCANCODE_LCTRL, false, MenuPage::kFirst},
        {"the options set back to Esc, which then does not close the page at once",
         Action::kOptions, optionsOnO,
         {{Key::kDown, kEsc, In::kBack}, {Key::kRepeat, kEsc, In::kBack}},
         kEsc, false, MenuPage::kKeys},
        {"Esc stops the wait of any other action, and its repeat goes nowhere", Action::kFire,
         fireOnZ,
         {{Key::kDown, kEsc, In::kBack}, {Key::kRepeat, kEsc, In::kBack}},
         SDL_SCANCODE_Z, false, MenuPage::kKeys},
        {"Enter, which began the wait, is no new key before its release", Action::kFire, fireOnZ,
         {{Key::kDown, SDL_SCANCODE_RETURN, {}}}, SDL_SCANCODE_Z, true, MenuPage::kKeys},
        {"Enter, which began the wait, let go and pressed again is the new key", Action::kFire, fireOnZ,
         {{Key::kUp, SDL_SCANCODE_RETURN, {}}, {Key::kDown, SDL_SCANCODE_RETURN, {}}},
         SDL_SCANCODE_RETURN, false, MenuPage::kKeys},
        {"a repeat while waiting is no new key", Action::kFire, fireOnZ,
         {{Key::kRepeat, SDL_SCANCODE_X, {}}}, SDL_SCANCODE_Z, true, MenuPage::kKeys},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Walk w = WaitingForKeyOf(c.action, c.before);
        ASSERT_TRUE(w.menu.capturing);
        for (const Key& key : c.keys) Hand(&w, key);
        EXPECT_EQ(w.settings.bindings.keys[Index(c.action)], c.bound);
        EXPECT_EQ(w.menu.capturing, c.waiting);
        EXPECT_EQ(w.menu.page, c.page);
        EXPECT_FALSE(w.last.closed);
    }
}

TEST(OptionsMenu, AButtonTakenForABindingActsOnlyOnceReleased) {
    Walk w;
    w.To(FirstRow::kPad);
    w.Do({In::kChoose});
    for (int n = 0; n < Index(Action::kBack); ++n) w.Do({In::kDown});
    w.Do({In::kChoose});
    ASSERT_TRUE(w.menu.capturing);
    EXPECT_TRUE(PressButton(&w.menu, &w.settings, SDL_CONTROLLER_BUTTON_B, In::kBack).settingsChanged);
    EXPECT_EQ(w.settings.bindings.buttons[Index(Action::kBack)], SDL_CONTROLLER_BUTTON_B);
    PressButton(&w.menu, &w.settings, SDL_CONTROLLER_BUTTON_B, In::kBack);
    EXPECT_EQ(w.menu.page, MenuPage::kPad) << "B, held since it was taken, does not go back yet";
    ReleaseButton(&w.menu, SDL_CONTROLLER_BUTTON_B);
    PressButton(&w.menu, &w.settings, SDL_CONTROLLER_BUTTON_B, In::kBack);
    EXPECT_EQ(w.menu.page, MenuPage::kFirst) << "pressed again, it does";
}

TEST(OptionsMenu, AButtonIsReboundAndTheSwapIsARowOfThePadPage) {
    Walk w;
    w.To(FirstRow::kPad);
    w.Do({In::kChoose});
    ASSERT_EQ(w.menu.page, MenuPage::kPad);
    EXPECT_EQ(RowCount(w.menu), kActionCount + 2);
    EXPECT_FALSE(TakeButton(&w.menu, &w.settings, SDL_CONTROLLER_BUTTON_Y).settingsChanged)
        << "nothing is taken before an action is chosen";
    for (int n = 0; n < Index(Action::kFire); ++n) w.Do({In::kDown});
    w.Do({In::kChoose});
    EXPECT_FALSE(TakeKey(&w.menu, &w.settings, SDL_SCANCODE_Z).settingsChanged)
        << "the page of buttons takes no key";
    EXPECT_TRUE(TakeButton(&w.menu, &w.settings, SDL_CONTROLLER_BUTTON_Y).settingsChanged);
    EXPECT_EQ(w.settings.bindings.buttons[Index(Action::kFire)], SDL_CONTROLLER_BUTTON_Y);
    for (int n = Index(Action::kFire); n < kActionCount; ++n) w.Do({In::kDown});
    ASSERT_TRUE(IsSwapRow(w.menu, w.menu.row));
    w.Do({In::kRight});
    EXPECT_TRUE(w.last.settingsChanged);
    EXPECT_TRUE(w.settings.bindings.swapConfirmBack);
    w.Do({In::kBack});
    EXPECT_EQ(w.menu.page, MenuPage::kFirst);
    EXPECT_EQ(FirstPageRow(w.menu, w.menu.row), FirstRow::kPad);
}

}  // namespace
