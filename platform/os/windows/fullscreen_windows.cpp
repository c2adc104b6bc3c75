// A fullscreen window put over its monitor by the system itself. SDL makes a window fullscreen
// in two steps, its style first and then its place. Under Wine, whose windows are an X window
// manager's, the size hints the window manager reads between the two steps say the windowed
// size, fixed; one that takes them with the request for fullscreen keeps the window at that
// size in the monitor's corner (openbox does, about one time in two). Asked again, with the
// style already fullscreen, the window covers the monitor.

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include "platform/os/os.h"

bool PutOverItsDisplay(SDL_Window* window) {
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
    if (!SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_WINDOWS) return false;
    HWND handle = system.info.win.window;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &monitor)) return false;
    const RECT& area = monitor.rcMonitor;
    return SetWindowPos(handle, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS) != 0;
}
