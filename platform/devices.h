#pragma once
// The run's devices: the window with its events, the sound device and the player's controls
// (keyboard, game pads, the page's touch controls). window.h, sound.h and controls.h reach them
// through the set in use: SDL's (platform/sdl/), unless a run chooses the null ones
// (platform/null/) before any of them is used.
//
// The null devices are for runs that nobody watches or hears: headless runs, the tests, the
// benchmarks, the replay search and the Node.js program. No window opens, nothing is heard, no
// key or button is ever held, no SDL subsystem starts, and each call returns at once.
//
// The text rasteriser (text_canvas.h), the bitmap loader (bitmap.h) and the PNG coder
// (screenshot.h) are no devices and have no null forms: their pixels are part of what the game
// draws, so every run, headless or not, uses the real ones (SDL_ttf, SDL's bitmap reader and
// SDL_image, none of which starts an SDL subsystem), and a headless run's frames, trace and
// screenshots are those of a run in a window.

#include <cstdint>
#include <string>

#include "platform/window.h"

// What window.h's functions of the same names do.
struct WindowDevice {
    bool (*open)(const WindowSettings& settings, std::string* error);
    bool (*isOpen)();
    WindowFit (*chosenFit)();
    WindowEvents (*pumpEvents)();
    bool (*pumpIdle)();
    void (*presentFrame)(const uint16_t* pixels);
    void (*showTitleNote)(const std::string& note);
    int32_t (*largestScale)();
    void (*setScale)(int32_t scale);
    bool (*isFullscreen)();
    void (*setFullscreen)(bool on);
    WindowPlace (*currentPlace)();
    std::string (*describe)();
    void (*close)();
};

// What sound.h's functions of the same names do (reading and checking the effects is no
// device's: every run does it).
struct SoundDevice {
    bool (*open)(std::string* reason);
    void (*play)(const char* utf8Name);
    void (*close)();
    void (*setVolume)(int32_t percent);
};

// What controls.h's functions of the same names do.
struct ControlDevices {
    uint8_t (*readPlayerKeys)();
    void (*ignoreHeldKeysUntilReleased)();
    uint8_t (*readGamePads)();
    bool (*gamePadInUse)();
    void (*openGamePads)();
    void (*closeGamePads)();
    void (*pumpGamePadEvents)();
};

struct Devices {
    const WindowDevice* window;
    const SoundDevice* sound;
    const ControlDevices* controls;
};

const Devices& SdlDevices();
const Devices& NullDevices();

// Chooses the devices, at start-up before any of them is used (what the others opened is theirs
// to close first).
void UseDevices(const Devices& devices);
bool NullDevicesInUse();
