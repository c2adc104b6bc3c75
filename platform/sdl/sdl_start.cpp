// The SDL devices' one way into SDL's subsystems.

#include "platform/sdl/sdl_start.h"

int StartSdlSubsystem(Uint32 flags) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(flags);
}
