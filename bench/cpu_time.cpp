// Runs a program and prints the processor time its whole process took: user and system time of
// every thread, to the microsecond, as the kernel counts it for a child that has ended, and the
// time it ran. The CPU-measuring script runs each measured program under it.
//
//   nuinui_cpu_time OUTPUT PROGRAM [ARGUMENTS...]
//
// Writes "elapsed_s user_s system_s" to the file OUTPUT and ends with the program's status.

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitCannotRun = 127;
constexpr int kExitSignalBase = 128;

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: nuinui_cpu_time OUTPUT PROGRAM [ARGUMENTS...]\n");
        return kExitUsage;
    }
    const double started = Now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("nuinui_cpu_time: fork");
        return kExitCannotRun;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror("nuinui_cpu_time: cannot run the program");
        _exit(kExitCannotRun);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("nuinui_cpu_time: wait4");
        return kExitCannotRun;
    }
    const double elapsed = Now() - started;
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror("nuinui_cpu_time: cannot write the output");
        return kExitCannotRun;
    }
    std::fprintf(out, "%.6f %.6f %.6f\n", elapsed, Seconds(usage.ru_utime),
                 Seconds(usage.ru_stime));
    std::fclose(out);
    if (WIFSIGNALED(status)) return kExitSignalBase + WTERMSIG(status);
    return WEXITSTATUS(status);
}
