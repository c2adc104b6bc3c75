// Process-level services.

#include "platform/system.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include "platform/files.h"
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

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
#ifdef _WIN32
    const uint64_t pid = GetCurrentProcessId();
#else
    const uint64_t pid = static_cast<uint64_t>(getpid());
#endif
    return Mix64(static_cast<uint64_t>(now) ^ Mix64(pid));
}

#ifdef _WIN32
std::string ExecutableDir() {
    std::wstring exe(MAX_PATH, L'\0');
    DWORD length = 0;
    // A longer name is cut to the buffer's size: try again with a larger one.
    while ((length = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()))) ==
           exe.size()) {
        exe.resize(exe.size() * 2);
    }
    if (length == 0) return "";
    exe.resize(length);
    return Utf8Path(std::filesystem::path(exe).parent_path().generic_wstring());
}

std::string CurrentDir() {
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::current_path(error);
    return error ? std::string() : Utf8Path(dir.generic_wstring());
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(WidePath(path), error);
}

std::vector<std::string> Utf8CommandLine(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return {argv, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(Utf8Path(wide[i]));
    LocalFree(wide);
    return arguments;
}

// A program made for the desktop starts without a console: when started from one, it writes to
// that one, unless its standard streams were already handed a file or a pipe. The streams are
// binary, so a trace or a message is the same bytes here as elsewhere.
void ReachStartingConsole() {
    const bool unconnected = GetStdHandle(STD_OUTPUT_HANDLE) == nullptr ||
                             GetStdHandle(STD_ERROR_HANDLE) == nullptr;
    if (unconnected && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr || _fileno(stdout) < 0) {
            std::freopen("CONOUT$", "w", stdout);
        }
        if (GetStdHandle(STD_ERROR_HANDLE) == nullptr || _fileno(stderr) < 0) {
            std::freopen("CONOUT$", "w", stderr);
        }
    }
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

// Files the game writes are opened as handles, which never take a standard stream's number.
void ReopenClosedStandardStreams() {}

// Windows' drivers say nothing there.
QuietStandardError::QuietStandardError() {}
QuietStandardError::~QuietStandardError() {}
#else
std::vector<std::string> Utf8CommandLine(int argc, char** argv) { return {argv, argv + argc}; }

void ReachStartingConsole() {}

QuietStandardError::QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
}

QuietStandardError::~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

void ReopenClosedStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number: this one, as the lower ones are open by now.
        const int nowhere = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (nowhere >= 0 && nowhere != stream) {
            dup2(nowhere, stream);
            close(nowhere);
        }
    }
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
#endif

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
