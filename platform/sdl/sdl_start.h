#pragma once
// The one way the SDL devices start a subsystem of SDL's (the video and its events, the audio,
// the game controllers), so that none starts anywhere else.

#include <SDL.h>

// Starts the subsystems, asking SDL first to install no signal handlers of its own: a stop
// signal stays the game's (signals.h) and never turns into a quit event that nothing reads.
// SDL_InitSubSystem's result: 0 when they run.
int StartSdlSubsystem(Uint32 flags);
