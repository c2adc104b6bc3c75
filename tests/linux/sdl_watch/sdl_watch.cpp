// A library preloaded into the game that tells, on its standard error, of every call that starts
// a part of SDL's (a subsystem, the video, the audio, a window, an audio device, the pads or the
// event queue) before handing it on to SDL, and at the end of the program of every subsystem
// still running. Each of those lines begins with "sdl-watch: "; the first line, written as the
// library is loaded, says "sdl-watch loaded".

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>

namespace {

template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void Tell(const char* call, unsigned long value) {
    std::fprintf(stderr, "sdl-watch: %s(0x%lx)\n", call, value);
}

__attribute__((constructor)) void TellOfLoading() { std::fputs("sdl-watch loaded\n", stderr); }

__attribute__((destructor)) void TellWhatStillRuns() {
    const auto wasInit = Real<Uint32 (*)(Uint32)>("SDL_WasInit");
    if (wasInit == nullptr) return;
    const Uint32 running = wasInit(SDL_INIT_EVERYTHING);
    if (running != 0) Tell("running at the end", running);
}

}  // namespace

extern "C" {

int SDL_Init(Uint32 flags) {
    Tell("SDL_Init", flags);
    return Real<int (*)(Uint32)>("SDL_Init")(flags);
}

int SDL_InitSubSystem(Uint32 flags) {
    Tell("SDL_InitSubSystem", flags);
    return Real<int (*)(Uint32)>("SDL_InitSubSystem")(flags);
}

int SDL_VideoInit(const char* driver) {
    Tell("SDL_VideoInit", 0);
    return Real<int (*)(const char*)>("SDL_VideoInit")(driver);
}

int SDL_AudioInit(const char* driver) {
    Tell("SDL_AudioInit", 0);
    return Real<int (*)(const char*)>("SDL_AudioInit")(driver);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    Tell("SDL_CreateWindow", flags);
    return Real<SDL_Window* (*)(const char*, int, int, int, int, Uint32)>("SDL_CreateWindow")(
        title, x, y, w, h, flags);
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int capture, const SDL_AudioSpec* want,
                                      SDL_AudioSpec* have, int changes) {
    Tell("SDL_OpenAudioDevice", 0);
    return Real<SDL_AudioDeviceID (*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*,
                                      int)>("SDL_OpenAudioDevice")(device, capture, want, have,
                                                                   changes);
}

int SDL_NumJoysticks(void) {
    Tell("SDL_NumJoysticks", 0);
    return Real<int (*)()>("SDL_NumJoysticks")();
}

void SDL_PumpEvents(void) {
    Tell("SDL_PumpEvents", 0);
    Real<void (*)()>("SDL_PumpEvents")();
}

}  // extern "C"
