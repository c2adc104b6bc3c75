#pragma once
// The game's three sound effects, synthesised from the recipes in recipes/sounds.txt and
// written as 16-bit PCM mono wave files.

#include <string>
#include <vector>

#include "config.h"

struct Sound {
    std::string file;
    std::vector<double> samples;  // -1..1
};

// Builds every effect, each already peak-levelled and faded in and out.
std::vector<Sound> MakeSounds(const DataFile& recipe);
void WriteWave(const std::string& path, const std::vector<double>& samples, int rate);
