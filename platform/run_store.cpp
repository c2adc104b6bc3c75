// The kept runs' folder as every system shares it: made, listed, the time for names. Where the
// folder is and how the program starts itself again are each system's own (platform/os/).

#include "platform/run_store.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/os/os.h"

namespace fs = std::filesystem;

bool MakeFolders(const std::string& folder, std::string* reason) {
    std::error_code error;
    fs::create_directories(NativePath(folder), error);
    if (error) *reason = error.message();
    return !error;
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(NativePath(folder), error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (it->is_symlink(kind) || !it->is_regular_file(kind)) continue;
        names.push_back(GamePath(it->path().filename()));
    }
    return names;
}

std::string ProcessNumberText() { return std::to_string(ProcessNumber()); }

bool HeldByAnotherProgram(const std::string& openFailure) { return openFailure == kLockHeld; }

std::string LocalTimeForNames() {
    const std::tm local = LocalTime(std::time(nullptr));
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H-%M-%S", &local);
    return text;
}
