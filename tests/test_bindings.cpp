// The player's bindings: a key or button bound to an action is taken from wherever it was, in
// exchange; the names in the settings file read back as the same keys and buttons.

#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <string>

#include "platform/bindings.h"

namespace {

int Index(Action a) { return static_cast<int>(a); }

class BindingsTest : public ::testing::Test {
protected:
    void TearDown() override { UseBindings(DefaultBindings()); }
};

TEST_F(BindingsTest, NoKeyOrButtonOfTheDefaultsDoesTwoThings) {
    const Bindings d = DefaultBindings();
    std::set<int32_t> keys(d.keys.begin(), d.keys.end());
    EXPECT_EQ(keys.size(), static_cast<size_t>(kActionCount));
    EXPECT_FALSE(keys.count(kNoKey));
    EXPECT_EQ(d.keys[Index(Action::kFire)], SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(d.keys[Index(Action::kOptions)], SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(d.buttons[Index(Action::kFire)], SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(d.buttons[Index(Action::kBack)], SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(d.buttons[Index(Action::kOptions)], SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(d.swapConfirmBack);
}

TEST_F(BindingsTest, AKeyBoundElsewhereIsExchangedNeverDoubled) {
    const struct {
        Action action;
        int32_t pressed;
        int32_t bound;          // what the action holds afterwards
        Action other;           // another action...
        int32_t otherHolds;     // ...and what it holds afterwards
    } cases[] = {
        // A free key: nothing else changes.
        {Action::kFire, SDL_SCANCODE_Z, SDL_SCANCODE_Z, Action::kBack, SDL_SCANCODE_LCTRL},
        // Ctrl belongs to back: back takes fire's Shift.
        {Action::kFire, SDL_SCANCODE_LCTRL, SDL_SCANCODE_LCTRL, Action::kBack, SDL_SCANCODE_LSHIFT},
        // The right-hand Ctrl is the same key as the left.
        {Action::kFire, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LCTRL, Action::kBack, SDL_SCANCODE_LSHIFT},
        // Up and down change places.
        {Action::kUp, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, Action::kDown, SDL_SCANCODE_UP},
        // The key it already has: no change at all.
        {Action::kPause, SDL_SCANCODE_P, SDL_SCANCODE_P, Action::kFire, SDL_SCANCODE_LSHIFT},
        // The options may take F12; the Esc they give away in exchange goes to nobody else.
        {Action::kOptions, SDL_SCANCODE_F12, SDL_SCANCODE_F12, Action::kScreenshot, kNoKey},
    };
    for (const auto& c : cases) {
        Bindings b = DefaultBindings();
        ASSERT_TRUE(BindKey(&b, c.action, c.pressed)) << c.pressed;
        EXPECT_EQ(b.keys[Index(c.action)], c.bound) << c.pressed;
        EXPECT_EQ(b.keys[Index(c.other)], c.otherHolds) << c.pressed;
        std::set<int32_t> distinct;
        for (int32_t key : b.keys) {
            if (key != kNoKey) {
                EXPECT_TRUE(distinct.insert(key).second) << "doubled: " << key;
            }
        }
    }
}

TEST_F(BindingsTest, EscIsTheOptionsKeyAlone) {
    EXPECT_TRUE(IsEscapeKey(SDL_SCANCODE_ESCAPE));
    Bindings b = DefaultBindings();
    EXPECT_FALSE(BindKey(&b, Action::kFire, SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(BindKey(&b, Action::kFire, SDL_SCANCODE_UNKNOWN));
    EXPECT_EQ(b, DefaultBindings());
    ASSERT_TRUE(BindKey(&b, Action::kOptions, SDL_SCANCODE_F1));
    EXPECT_TRUE(BindKey(&b, Action::kOptions, SDL_SCANCODE_ESCAPE));
    EXPECT_EQ(b.keys[Index(Action::kOptions)], SDL_SCANCODE_ESCAPE);
}

TEST_F(BindingsTest, ButtonsAreExchangedAndTheSwapTradesTheFaceButtons) {
    Bindings b = DefaultBindings();
    BindButton(&b, Action::kPause, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(b.buttons[Index(Action::kPause)], SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(b.buttons[Index(Action::kOptions)], kNoButton) << "pause had no button to give";
    BindButton(&b, Action::kOptions, SDL_CONTROLLER_BUTTON_Y);
    UseBindings(b);
    EXPECT_EQ(ActionOfButton(SDL_CONTROLLER_BUTTON_START), Index(Action::kPause));
    EXPECT_EQ(ActionOfButton(SDL_CONTROLLER_BUTTON_Y), Index(Action::kOptions));
    EXPECT_EQ(ActionOfButton(SDL_CONTROLLER_BUTTON_A), Index(Action::kFire));
    EXPECT_EQ(ActionOfButton(SDL_CONTROLLER_BUTTON_B), -1);
    b.swapConfirmBack = true;
    UseBindings(b);
    EXPECT_EQ(ActionOfButton(SDL_CONTROLLER_BUTTON_B), Index(Action::kFire));
    EXPECT_EQ(ActionOfButton(SDL_CONTROLLER_BUTTON_A), -1);
    EXPECT_EQ(PhysicalButton(SDL_CONTROLLER_BUTTON_A), SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(PhysicalButton(SDL_CONTROLLER_BUTTON_X), SDL_CONTROLLER_BUTTON_X);
}

TEST_F(BindingsTest, KeysAreFoundByEitherOfAPairOfModifiers) {
    EXPECT_EQ(ActionOfKey(SDL_SCANCODE_LSHIFT), Index(Action::kFire));
    EXPECT_EQ(ActionOfKey(SDL_SCANCODE_RSHIFT), Index(Action::kFire));
    EXPECT_EQ(ActionOfKey(SDL_SCANCODE_RCTRL), Index(Action::kBack));
    EXPECT_EQ(ActionOfKey(SDL_SCANCODE_F11), Index(Action::kFullscreen));
    EXPECT_EQ(ActionOfKey(SDL_SCANCODE_Q), -1);
    EXPECT_EQ(KeyLabel(SDL_SCANCODE_RSHIFT), "Shift");
    EXPECT_EQ(KeyLabel(kNoKey), "-");
    EXPECT_EQ(ButtonLabel(SDL_CONTROLLER_BUTTON_START), "Start");
    EXPECT_EQ(ButtonLabel(kNoButton), "-");
}

// Every key with a name is written to the settings file under a name that reads back as that
// very key (the right-hand modifiers as the left), and so is every button.
TEST_F(BindingsTest, EveryNamedKeyAndButtonReadsBackFromItsFileName) {
    int named = 0;
    for (int32_t code = 1; code < SDL_NUM_SCANCODES; ++code) {
        const char* sdlName = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
        if (sdlName == nullptr || *sdlName == '\0') continue;
        ++named;
        const std::string name = KeyFileName(BoundFormOfKey(code));
        int32_t back = -1;
        ASSERT_TRUE(KeyFromFileName(name, &back)) << code << " \"" << name << "\"";
        EXPECT_EQ(back, BoundFormOfKey(code)) << code << " \"" << name << "\"";
        EXPECT_EQ(name.find_first_of("\n\r"), std::string::npos);
        EXPECT_FALSE(name.front() == ' ' || name.back() == ' ') << '"' << name << '"';
    }
    EXPECT_GT(named, 200);
    for (int32_t button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        int32_t back = -1;
        ASSERT_TRUE(ButtonFromFileName(ButtonFileName(button), &back)) << button;
        EXPECT_EQ(back, button);
        EXPECT_NE(ButtonLabel(button), "-");
    }
    int32_t none = 5;
    EXPECT_TRUE(KeyFromFileName("none", &none));
    EXPECT_EQ(none, kNoKey);
    EXPECT_TRUE(ButtonFromFileName("none", &none));
    EXPECT_EQ(none, kNoButton);
    EXPECT_FALSE(KeyFromFileName("No Such Key", &none));
    EXPECT_FALSE(ButtonFromFileName("jump", &none));
}

}  // namespace
