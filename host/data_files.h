#pragma once
// Every picture and sound the game reads from its data folder, all read and decoded at start-up
// and kept for the run. The pictures are those of the layout table, less the window's icon,
// which is optional: without it the window draws a heart.

#include <array>
#include <vector>

#include "entities/pictures.h"

inline std::vector<const char*> DataPictures() {
    std::vector<const char*> names;
    for (int16_t pic = 0; pic < Pic::Count; ++pic) {
        if (pic != Pic::Icon) names.push_back(kPictures[pic].file);
    }
    return names;
}

constexpr std::array<const char*, 3> kDataSounds = {"砲丸.wav", "ヒット.wav", "天使.wav"};
