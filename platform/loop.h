#pragma once
// The frame loop: calls the game once per tick. In a window it waits for each tick's deadline
// while pumping the window's events (a paused game sleeps until the window has an event);
// headless it calls back to back.
// A platform whose own loop calls the game once per frame drives the same callback.

#include <cstdint>

// Runs one tick; false when the run ends.
using TickCallback = bool (*)(void* context);

enum class LoopEnd { RunEnded, WindowClosed };

// Calls tick, fps times a second in a window, until it returns false or the window is closed.
LoopEnd RunFrameLoop(int32_t fps, TickCallback tick, void* context);
