// Process-level services.

#include "platform/system.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Under Node.js the folder of the script that runs the game; in a browser the root of the
// virtual file system, where the page's data package is mounted.
EM_JS(char*, ScriptFolder, (), {
    let folder = "/";
    if (typeof process !== "undefined" && process.versions && process.versions.node) {
        folder = require("path").dirname(require("fs").realpathSync(process.argv[1]));
    }
    return allocateUTF8(folder);
});
#endif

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
    const uint64_t pid = static_cast<uint64_t>(getpid());
    return Mix64(static_cast<uint64_t>(now) ^ Mix64(pid));
}

std::string ExecutableDir() {
#ifdef __EMSCRIPTEN__
    char* folder = ScriptFolder();
    const std::string dir = folder;
    std::free(folder);
    return dir;
#endif
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "";
    return exe.parent_path().string();
}

std::string CurrentDir() {
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::current_path(error);
    return error ? std::string() : dir.string();
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

void SetFatalMessageHook(FatalMessageHook hook) { fatalMessageHook = hook; }

void FatalError(const std::string& message, int status) {
    std::fprintf(stderr, "nuinui: %s\n", message.c_str());
    std::fflush(stderr);
    // Taken down first: an error inside the hook ends the program rather than calling it again.
    const FatalMessageHook hook = fatalMessageHook;
    fatalMessageHook = nullptr;
    if (hook) hook(message);
    std::exit(status);
}
