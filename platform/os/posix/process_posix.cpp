// The process on a POSIX system (Linux, and the web's Emscripten): its standard streams, its
// folders, its number, the local time and the C library's characters.

#include "platform/system.h"

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "platform/os/os.h"

namespace {

constexpr char kUtf8Codeset[] = "UTF-8";
constexpr char kFallbackUtf8Locale[] = "C.UTF-8";

bool CharactersAreUtf8() { return std::strcmp(nl_langinfo(CODESET), kUtf8Codeset) == 0; }

}  // namespace

uint64_t ProcessNumber() { return static_cast<uint64_t>(getpid()); }

std::tm LocalTime(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}

// In the "C" locale a window title holding Japanese is silently dropped: the user's locale when
// it is a UTF-8 one, else C.UTF-8.
void UseUtf8Characters() {
    if (CharactersAreUtf8()) return;
    std::setlocale(LC_CTYPE, "");
    if (!CharactersAreUtf8()) std::setlocale(LC_CTYPE, kFallbackUtf8Locale);
}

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

namespace {

bool standardOutputClosed = false;

// A pipe nobody reads, on standard output: whatever is written there fails (SIGPIPE is ignored),
// and a name of standard output (/dev/stdout) is still told apart from the null device.
void TakeStandardOutputWithAPipe() {
    int ends[2];
    if (pipe(ends) != 0) return;
    const int reader = ends[0];
    const int writer = ends[1];
    // The reader took the lowest free number, which is standard output's: dup2 replaces it.
    dup2(writer, STDOUT_FILENO);
    close(writer);
    if (reader != STDOUT_FILENO) close(reader);
}

}  // namespace

void ReopenClosedStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        if (stream == STDOUT_FILENO) {
            standardOutputClosed = true;
            TakeStandardOutputWithAPipe();
            continue;
        }
        // The lowest free number: this one, as the lower ones are open by now.
        const int nowhere = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (nowhere >= 0 && nowhere != stream) {
            dup2(nowhere, stream);
            close(nowhere);
        }
    }
}

bool StandardOutputWasClosed() { return standardOutputClosed; }

std::string CurrentDir() {
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::current_path(error);
    return error ? std::string() : dir.string();
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}
