// The least a program can do to show a 640 x 480 RGB565 picture at a steady rate the way the
// game shows it on a machine without graphics hardware: convert and scale it by whole pixels
// into the window's own surface with the game's scaler, send only the picture to the display,
// and sleep to each deadline with the game's pacer. The measuring scripts set the game's CPU
// use beside this program's.
//
//   nuinui_bare_present [--fps N] [--scale N] [--seconds N] [--skip N] [--clock-only 1]
//
// Prints the window surface's pixel format, then how evenly its ticks began after the first
// --skip seconds (default 2), in the pacing probe's words. With --clock-only it opens no window
// and only keeps time: what the machine's clock and scheduler allow any program.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/pacing_report.h"
#include "platform/frame_size.h"
#include "platform/pacer.h"
#include "platform/scaler.h"

namespace {

constexpr int kWidth = kFrameWidth;
constexpr int kHeight = kFrameHeight;

struct Settings {
    int fps = 30;
    int scale = 1;
    int seconds = 20;
    int skip = 2;
    bool clockOnly = false;
};

bool ParseArguments(int argc, char** argv, Settings* settings) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (value < 1 && option != "--skip" && option != "--clock-only") return false;
        if (option == "--fps") {
            settings->fps = value;
        } else if (option == "--scale") {
            settings->scale = value;
        } else if (option == "--seconds") {
            settings->seconds = value;
        } else if (option == "--skip") {
            settings->skip = value;
        } else if (option == "--clock-only") {
            settings->clockOnly = value != 0;
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && settings->skip < settings->seconds;
}

// Waits for the pacer's next tick, emptying SDL's event queue between waits as the game does.
void WaitForTick(Pacer* pacer) {
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        uint64_t deadline = 0;
        if (PacerTickDue(pacer, PacerNow(), &deadline)) return;
        PacerSleepUntil(deadline, nullptr);
    }
}

// Ticks paced by the game's pacer, for as many seconds as asked, doing the work between waits;
// returns when each began.
template <typename Work>
std::vector<uint64_t> PacedTicks(const Settings& settings, Work work) {
    PacerAskForPunctualWakeUps();
    Pacer pacer = MakePacer(settings.fps);
    const uint64_t ticks =
        static_cast<uint64_t>(settings.fps) * static_cast<uint64_t>(settings.seconds);
    std::vector<uint64_t> began;
    began.reserve(ticks);
    for (uint64_t tick = 0; tick < ticks; ++tick) {
        WaitForTick(&pacer);
        began.push_back(PacerNow());
        work(tick);
    }
    return began;
}

void ReportBegan(const std::vector<uint64_t>& began, const Settings& settings) {
    ReportPacing("began", began, static_cast<double>(kPacerClockFrequency), settings.fps,
                 settings.skip);
}

// The same pacing with nothing else to do.
void KeepTimeOnly(const Settings& settings) {
    std::printf("clock only, %d ticks per second\n", settings.fps);
    ReportBegan(PacedTicks(settings, [](uint64_t) {}), settings);
}

// A new picture every frame, each row of its own colour: every pixel is written each tick, as
// the game's clear writes every pixel of its back buffer, so every frame shown is a new one.
void DrawFrame(std::vector<uint16_t>& pixels, int frame) {
    for (int y = 0; y < kHeight; ++y) {
        const uint16_t colour = static_cast<uint16_t>((y + frame) * 0x0841);
        std::fill(pixels.begin() + y * kWidth, pixels.begin() + (y + 1) * kWidth, colour);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!ParseArguments(argc, argv, &settings)) {
        std::fprintf(stderr, "usage: nuinui_bare_present [--fps N] [--scale N] [--seconds N]\n");
        return 2;
    }
    if (settings.clockOnly) {
        KeepTimeOnly(settings);
        return 0;
    }
    // As the game asks: a window surface of its own, not one SDL backs with a renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "nuinui_bare_present: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare present", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         kWidth * settings.scale, kHeight * settings.scale, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    const int bytesPerPixel = surface ? surface->format->BytesPerPixel : 0;
    if (bytesPerPixel != 2 && bytesPerPixel != 4) {
        std::fprintf(stderr, "nuinui_bare_present: no window surface of 16 or 32 bits: %s\n",
                     SDL_GetError());
        return 1;
    }
    const SDL_PixelFormat* format = surface->format;
    UseColourLayout(PixelLayout{format->Rmask, format->Gmask, format->Bmask, format->Amask});
    const Placement placement = PlaceIn(surface->w, surface->h);
    const SDL_Rect picture{placement.x, placement.y, placement.width, placement.height};
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
    std::printf("window surface %s, scale %d, %d ticks per second\n",
                SDL_GetPixelFormatName(format->format), settings.scale, settings.fps);
    std::fflush(stdout);

    std::vector<uint16_t> pixels(kWidth * kHeight);
    const std::vector<uint64_t> began = PacedTicks(settings, [&](uint64_t tick) {
        DrawFrame(pixels, static_cast<int>(tick));
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        const PixelTarget target{static_cast<uint8_t*>(surface->pixels), surface->pitch,
                                 bytesPerPixel};
        ScaleFrameInto(pixels.data(), target, placement);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurfaceRects(window, &picture, 1);
    });
    ReportBegan(began, settings);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
