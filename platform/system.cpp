// Process-level services every system shares: the clock seed, messages, fatal errors (each
// system's own calls are in its folder of platform/os/).

#include "platform/system.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/os/os.h"

namespace {

FatalMessageHook fatalMessageHook = nullptr;

// splitmix64's finaliser: spreads nearby clock readings over the whole range.
uint64_t Mix64(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

uint64_t ClockSeed() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return Mix64(static_cast<uint64_t>(now) ^ Mix64(ProcessNumber()));
}

void SetFatalMessageHook(FatalMessageHook hook) { fatalMessageHook = hook; }

void PrintMessage(const std::string& message) {
    size_t start = 0;
    for (;;) {
        const size_t end = message.find('\n', start);
        const std::string line = message.substr(start, end == std::string::npos ? end : end - start);
        std::fprintf(stderr, "nuinui: %s\n", line.c_str());
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::fflush(stderr);
}

void FatalError(const std::string& message, int status) {
    PrintMessage(message);
    // Taken down first: an error inside the hook ends the program rather than calling it again.
    const FatalMessageHook hook = fatalMessageHook;
    fatalMessageHook = nullptr;
    if (hook) hook(message);
    std::exit(status);
}
