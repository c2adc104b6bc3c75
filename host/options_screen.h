#pragma once
// The options screen over the game (platform/overlay.h): opened with Esc or a pad's Start over
// any screen, drawn in the game's look, usable with the keyboard alone or a pad alone. Every
// change applies at once and is kept. It never touches the game's world: the game stays paused
// underneath, as with P, and goes on where it was.

#include <cstdint>

#include "host/settings_file.h"
#include "host/options_menu.h"

// Applies the settings the run plays with to the key poll, the pads, the sound and the texts
// (the window takes its size and fullscreen when it opens).
void ApplyPlayerOptions(const PlayerOptions& inEffect, const SettingsPlace& place);

// Makes the options screen ready to open in the window; changes are kept in `kept`, which must
// outlive the window.
void InstallOptionsScreen(SettingsFile* kept, const PlayerOptions& inEffect);
