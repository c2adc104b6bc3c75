// A fullscreen window put over its monitor by the system itself. SDL makes a window fullscreen
// in two steps, its style first and then its place; under Wine, whose windows are an X window
// manager's, the first step tells the window manager that the window has the size it has, fixed,
// and a window manager that reads that before the second step keeps the window at its
// windowed size in the monitor's corner. Asked again, with the style already fullscreen, Wine
// lets the size go.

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
