#pragma once
// Every picture and sound the game reads from its data folder, all read and decoded at start-up
// and kept for the run: those of the game's table (core/kinds.h), less the window's icon,
// which is optional: without it the window draws a heart.

#include <array>
#include <vector>

#include "core/kinds.h"

inline std::vector<const char*> DataPictures() {
    std::vector<const char*> names;
    for (int16_t pic = 0; pic < Pic::Count; ++pic) {
        if (pic != Pic::Icon) names.push_back(kPictures[pic].file);
    }
    return names;
}

constexpr std::array<const char*, Snd::Count> kDataSounds = {
#define NUI_DATA_SOUND(name, file) file,
    NUI_SOUND_LIST(NUI_DATA_SOUND)
#undef NUI_DATA_SOUND
};
