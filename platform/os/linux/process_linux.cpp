// What only Linux has: the running program's own file (and starting it again), the kernel's
// timer slack, the displays a window may open on.

#include "platform/pacer.h"
#include "platform/run_store.h"
#include "platform/system.h"
#include "platform/window.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// How late the kernel may wake a sleep of ours to save power (50 microseconds unless told).
constexpr unsigned long kTimerSlackNanoseconds = 1000;

constexpr char kOwnFile[] = "/proc/self/exe";

// Everything the child writes on its standard output, until it closes it.
void ReadUntilClosed(int fd, std::string* output) {
    char block[4096];
    for (;;) {
        const ssize_t got = read(fd, block, sizeof block);
        if (got > 0) {
            output->append(block, static_cast<size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return;
        }
    }
}

int WaitForChild(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The child reads nothing and says nothing on standard error: its one output is the pipe.
bool RunThisProgram(const std::vector<std::string>& arguments, std::string* output, int* status,
                    std::string* reason) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        *reason = std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words{"nuinui"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, kOwnFile, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        *reason = std::strerror(spawned);
        return false;
    }
    ReadUntilClosed(pipeEnds[0], output);
    close(pipeEnds[0]);
    *status = WaitForChild(child);
    return true;
}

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
