#pragma once
// The contact sheet: every picture over the game's sky with its frames outlined, for review.

#include <string>
#include <vector>

#include "config.h"
#include "pictures.h"
#include "raster.h"

struct Rendered {
    const Picture* picture;
    const Canvas* canvas;
};

void WriteContactSheet(const std::string& path, const std::vector<Rendered>& pictures, Rgb sky,
                       int scale);
