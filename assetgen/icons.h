#pragma once
// The game's icon: the whole angel, wings raised, as a square picture at every size a desktop,
// Windows or a phone shows it. Apart from the game's own pictures (the window's icon.bmp is one
// of those): nothing the game reads.

#include <string>

#include "pictures.h"

// icon-16.png ... icon-512.png into `folder`: the small sizes as the pixels placed by hand in
// recipes/icon.txt, the others drawn as vectors.
void WriteIcons(const Art& art, const std::string& recipes, const std::string& folder);

// The sizes up to 256 pixels side by side, as a desktop shows them, for the README: `folder`
// holds them already (WriteIcons).
void WriteIconSheet(const std::string& folder, const std::string& file);

// The page's home-screen icons, icon-192.png and icon-512.png, drawn on the sky.
void WriteWebIcons(const Art& art, const std::string& folder);
