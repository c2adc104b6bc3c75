#pragma once
// A walk through the options screen's menu for the tests: steps given as the menu's inputs, the
// last step's result kept.

#include <initializer_list>

#include "host/options_menu.h"

struct Walk {
    OptionsMenu menu = OpenedMenu(true, 3);
    PlayerOptions settings;
    MenuResult last;

    void Do(std::initializer_list<MenuInput> inputs) {
        for (MenuInput input : inputs) last = StepMenu(&menu, &settings, input);
    }
    // Down to the row of the first page.
    void To(FirstRow row) {
        while (FirstPageRow(menu, menu.row) != row) Do({MenuInput::kDown});
    }
};
