// Preloaded into a program that shows its frames through a window's own surface (the game where
// there is no graphics hardware, or nuinui_bare_present): notes the process's CPU time (every
// thread, the dynamic loader's work before main included) each time a call that sends the
// surface to the display returns, and at the second, the first picture after the black one
// both programs show as their window opens, writes both times to the file named by
// NUI_FIRST_FRAME_FILE, in milliseconds, and ends the process there. The start-up script runs
// each program with it.
//
//   LD_PRELOAD=build/libnuinui_first_frame.so NUI_FIRST_FRAME_FILE=out PROGRAM [ARGUMENTS...]

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

struct Window;
struct Rect;
using UpdateWhole = int (*)(Window*);
using UpdateRects = int (*)(Window*, const Rect*, int);

constexpr double kMillisecondsPerSecond = 1e3;
constexpr double kNanosecondsPerMillisecond = 1e6;

constexpr int kCallsNoted = 2;
double notedMs[kCallsNoted] = {};
int callsNoted = 0;

double CpuMs() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return static_cast<double>(cpu.tv_sec) * kMillisecondsPerSecond +
           static_cast<double>(cpu.tv_nsec) / kNanosecondsPerMillisecond;
}

// Notes the CPU time so far; at the last call noted, writes the times down and ends the process
// at once, without its exit handlers.
void Note() {
    notedMs[callsNoted++] = CpuMs();
    if (callsNoted < kCallsNoted) return;
    if (const char* path = std::getenv("NUI_FIRST_FRAME_FILE")) {
        char line[64];
        const int length = std::snprintf(line, sizeof line, "%.3f %.3f\n", notedMs[0], notedMs[1]);
        const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (write(fd, line, static_cast<size_t>(length)) != length) _exit(3);
            close(fd);
        }
    }
    _exit(0);
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(Window* window) {
    const auto next = reinterpret_cast<UpdateWhole>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    const int result = next ? next(window) : -1;
    Note();
    return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(Window* window, const Rect* rects, int count) {
    const auto next =
        reinterpret_cast<UpdateRects>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
    const int result = next ? next(window, rects, count) : -1;
    Note();
    return result;
}
