#pragma once
// The label the window shows over the paused game: "一時停止中" and the key that goes on, in
// the player's language, on a black sheet with the menus' pink edge.

#include "platform/window.h"

// Draws it for the language and the pause key (or, with no key, the pad button) in use.
PauseLabel DrawPauseLabel();
