// On Linux and on a page fullscreen is SDL's alone: an X or Wayland window manager sizes a
// fullscreen window itself and SDL hears of it; a page fits its canvas itself.

#include "platform/os/os.h"

bool PutOverItsDisplay(SDL_Window* /*window*/) { return false; }
