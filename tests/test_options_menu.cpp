// The options screen's menu: moving through its pages, changing each setting, rebinding a key
// or a button by pressing it, and leaving the screen, with the keyboard or a pad alone.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "host/options_menu.h"

namespace {

int Index(Action a) { return static_cast<int>(a); }

struct Walk {
    OptionsMenu menu = OpenedMenu(true, 3);
    PlayerSettings settings;
    MenuResult last;

    void Do(std::initializer_list<MenuInput> inputs) {
        for (MenuInput input : inputs) last = StepMenu(&menu, &settings, input);
    }
    // Down to the row of the first page.
    void To(FirstRow row) {
        while (FirstPageRow(menu, menu.row) != row) Do({MenuInput::kDown});
    }
};

using In = MenuInput;

TEST(OptionsMenu, EachRowOfTheFirstPageChangesItsSetting) {
    const struct {
        FirstRow row;
        std::initializer_list<MenuInput> inputs;
        PlayerSettings expected;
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
    ASSERT_EQ(sized.size(), static_cast<size_t>(shown + 4)) << "every option shown has its row";
    EXPECT_EQ(std::vector<FirstRow>(sized.end() - 4, sized.end()),
              (std::vector<FirstRow>{FirstRow::kKeys, FirstRow::kPad, FirstRow::kDefaults, FirstRow::kClose}));
    for (int row = 0; row < RowCount(w.menu); ++row) EXPECT_EQ(FirstPagePlace(w.menu, sized[row]), row);

    const OptionsMenu page = OpenedMenu(false, 1);
    std::erase(sized, FirstRow::kScale);
    EXPECT_EQ(RowsOf(page), sized) << "the same rows in the same order, without the window size";
    EXPECT_EQ(FirstPagePlace(page, FirstRow::kScale), -1);
}

TEST(OptionsMenu, AScaleFromALargerDesktopStepsBackIntoThisOne) {
    Walk w;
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
    Walk defaults;
    defaults.settings.volume = 30;
    defaults.settings.language = Language::kEnglish;
    BindKey(&defaults.settings.bindings, Action::kFire, SDL_SCANCODE_Z);
    defaults.To(FirstRow::kDefaults);
    defaults.Do({In::kRight});
    EXPECT_FALSE(defaults.last.settingsChanged) << "only choosing it goes back to the defaults";
    defaults.Do({In::kChoose});
    EXPECT_TRUE(defaults.last.settingsChanged);
    EXPECT_EQ(defaults.settings, PlayerSettings{});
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
    const PlayerSettings before = w.settings;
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
