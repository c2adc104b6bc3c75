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
#include "platform/run_store.h"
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

namespace {

// One argument as the C runtime's parser reads it back: quoted, with the backslashes before a
// quote (and before the closing quote) doubled.
std::wstring QuotedArgument(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::string LastErrorText() { return "system error " + std::to_string(GetLastError()); }

}  // namespace

// The child reads nothing and says nothing on standard error: its one output is the pipe.
bool RunThisProgram(const std::vector<std::string>& arguments, std::string* output, int* status,
                    std::string* reason) {
    std::wstring exe(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()))) ==
           exe.size()) {
        exe.resize(exe.size() * 2);
    }
    if (length == 0) {
        *reason = LastErrorText();
        return false;
    }
    exe.resize(length);
    std::wstring commandLine = QuotedArgument(exe);
    for (const std::string& argument : arguments) commandLine += L" " + QuotedArgument(WidePath(argument));
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
        *reason = LastErrorText();
        return false;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherited, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = nothing;
    start.hStdOutput = writeEnd;
    start.hStdError = nothing;
    PROCESS_INFORMATION child{};
    const BOOL started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &start, &child);
    if (!started) *reason = LastErrorText();
    CloseHandle(writeEnd);
    if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
    if (started) {
        char block[4096];
        DWORD got = 0;
        while (ReadFile(readEnd, block, sizeof block, &got, nullptr) && got > 0) output->append(block, got);
        WaitForSingleObject(child.hProcess, INFINITE);
        DWORD code = 0;
        *status = GetExitCodeProcess(child.hProcess, &code) ? static_cast<int>(code) : -1;
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
    }
    CloseHandle(readEnd);
    return started != FALSE;
}
