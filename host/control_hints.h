#pragma once
// The texts' hints follow the player's controls: the title's prompt and the settings sheet name
// the key bound to fire, back and the moves where it is not the default one, and a pad's buttons
// while the player plays with a pad. Only the words on the screen change: the game's keys, its
// world and its trace are the same whatever the texts say.

#include "platform/bindings.h"
#include "presentation/texts.h"

// What the hints name under these bindings, for the keyboard or for a pad.
Hints HintsFor(const Bindings& bindings, bool padInUse);

// Sets the hints for the bindings and the keyboard, before anything is printed (at start-up,
// the language set).
void UseHintsOfBindings(const Bindings& bindings);

// Sets the hints for the bindings and the controls in use and, when they or the language
// changed since the texts on show were printed, prints those again (RemakeTextsOnShow). Called
// before each tick and after every change on the options screen; touches nothing of the game.
void FollowPlayersControls();
