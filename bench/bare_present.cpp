// The least a program can do to show a 640 x 480 RGB565 picture at a steady rate: upload it to a
// streaming texture and present it through SDL's renderer, scaled by whole pixels, paced by the
// game's own pacer (sleep to the nanosecond until shortly before the deadline, then wait out the
// rest on the clock). The frame-pacing script compares the game's CPU use with this program's.
//
//   nuinui_bare_present [--fps N] [--scale N] [--seconds N] [--skip N] [--clock-only 1]
//
// Prints its renderer, then how evenly its ticks began after the first --skip seconds (default
// 2), in the pacing probe's words. With --clock-only it opens no window and only keeps time:
// what the machine's clock and scheduler allow any program.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/pacing_report.h"
#include "platform/pacer.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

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
        PacerWaitToward(deadline);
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

// A picture that changes every frame, so that every upload is a real one.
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
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "nuinui_bare_present: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare present", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         kWidth * settings.scale, kHeight * settings.scale, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                     kWidth, kHeight)
                 : nullptr;
    if (texture == nullptr) {
        std::fprintf(stderr, "nuinui_bare_present: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
    SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::printf("renderer %s, scale %d, %d ticks per second\n", info.name, settings.scale,
                settings.fps);
    std::fflush(stdout);

    std::vector<uint16_t> pixels(kWidth * kHeight);
    const std::vector<uint64_t> began = PacedTicks(settings, [&](uint64_t tick) {
        DrawFrame(pixels, static_cast<int>(tick));
        void* target = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &target, &pitch) == 0) {
            for (int y = 0; y < kHeight; ++y) {
                std::memcpy(static_cast<uint8_t*>(target) + y * pitch, &pixels[y * kWidth],
                            kWidth * sizeof(uint16_t));
            }
            SDL_UnlockTexture(texture);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    });
    ReportBegan(began, settings);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
