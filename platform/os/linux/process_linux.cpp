// What only Linux has: the running program's own file, the kernel's timer slack, the displays a
// window may open on.

#include "platform/pacer.h"
#include "platform/system.h"
#include "platform/window.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/prctl.h>

namespace {

// How late the kernel may wake a sleep of ours to save power (50 microseconds unless told).
constexpr unsigned long kTimerSlackNanoseconds = 1000;

}  // namespace

std::string ExecutableDir() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "";
    return exe.parent_path().string();
}

void PacerAskForPunctualWakeUps() { prctl(PR_SET_TIMERSLACK, kTimerSlackNanoseconds, 0, 0, 0); }

std::vector<DisplayVariable> WindowDisplayVariables() {
    std::vector<DisplayVariable> variables;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(name);
        variables.push_back({name, value ? value : ""});
    }
    return variables;
}
