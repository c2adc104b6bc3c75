// The process on Windows: the wide command line, the console of whoever started the program,
// its folders, its number, the local time.

#include "platform/system.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/os/os.h"
#include "platform/os/windows/wide_path.h"
#include "platform/window.h"

uint64_t ProcessNumber() { return GetCurrentProcessId(); }

std::tm LocalTime(std::time_t moment) {
    std::tm local{};
    localtime_s(&local, &moment);
    return local;
}

// SDL takes the title in UTF-8 and hands Windows its UTF-16 itself: the C library's characters
// play no part.
void UseUtf8Characters() {}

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

namespace {

bool standardOutputClosed = false;

}  // namespace

// Files the game writes are opened as handles, which never take a standard stream's number:
// only whether standard output has a handle (the console reached, or what it was handed) is
// kept.
void ReopenClosedStandardStreams() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    standardOutputClosed = out == nullptr || out == INVALID_HANDLE_VALUE;
}

bool StandardOutputWasClosed() { return standardOutputClosed; }

// Windows' drivers say nothing there.
QuietStandardError::QuietStandardError() {}
QuietStandardError::~QuietStandardError() {}

// Windows has one display.
std::vector<DisplayVariable> WindowDisplayVariables() { return {}; }
