// Runs a program and writes down the processor time its whole process took: user and system
// time of every thread, to the microsecond, as the kernel counts it for a child that has ended,
// and the time it ran. With --between FROM TO it also reads the process's CPU clock FROM and TO
// seconds after the start, for the stretch after start-up. The CPU-measuring script runs each
// measured program under it.
//
//   nuinui_cpu_time OUTPUT [--between FROM TO] PROGRAM [ARGUMENTS...]
//
// Writes "elapsed_s user_s system_s" to the file OUTPUT, and with --between " stretch_cpu_s
// stretch_s" after them (-1 -1 when the program ended before TO), and ends with the program's
// status.

#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitCannotRun = 127;
constexpr int kExitSignalBase = 128;
constexpr double kNanosecondsPerSecond = 1e9;

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double Seconds(const timespec& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / kNanosecondsPerSecond;
}

double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Seconds(now);
}

// True while the child has not ended (it is left to be waited for).
bool Running(pid_t child) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

// A child's end wakes our sleeps.
extern "C" void OnChildEnded(int) {}

void WakeOnChildsEnd() {
    struct sigaction action {};
    action.sa_handler = OnChildEnded;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, nullptr);
}

// Sleeps until `when`, or until the child ends; false when it has ended.
bool SleepWhileRunning(pid_t child, double when) {
    timespec at{};
    at.tv_sec = static_cast<time_t>(when);
    at.tv_nsec = static_cast<long>((when - static_cast<double>(at.tv_sec)) * kNanosecondsPerSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
        if (!Running(child)) return false;
    }
    return Running(child);
}

// The running child's CPU time so far, every thread's, or -1 once it has ended.
double CpuSoFar(pid_t child, clockid_t clock) {
    timespec used{};
    return Running(child) && clock_gettime(clock, &used) == 0 ? Seconds(used) : -1;
}

struct Stretch {
    bool wanted = false;
    double from = 0;
    double to = 0;
    double cpu = -1;
    double length = -1;
};

// Reads the child's CPU clock at the stretch's ends, counted from `started`.
void MeasureStretch(pid_t child, double started, Stretch* stretch) {
    clockid_t clock{};
    if (clock_getcpuclockid(child, &clock) != 0) return;
    if (!SleepWhileRunning(child, started + stretch->from)) return;
    const double cpuFrom = CpuSoFar(child, clock);
    const double timeFrom = Now();
    if (!SleepWhileRunning(child, started + stretch->to)) return;
    const double cpuTo = CpuSoFar(child, clock);
    if (cpuFrom < 0 || cpuTo < 0) return;
    stretch->cpu = cpuTo - cpuFrom;
    stretch->length = Now() - timeFrom;
}

}  // namespace

int main(int argc, char** argv) {
    Stretch stretch;
    int first = 2;
    if (argc > 4 && std::strcmp(argv[2], "--between") == 0) {
        stretch.wanted = true;
        stretch.from = std::atof(argv[3]);
        stretch.to = std::atof(argv[4]);
        first = 5;
    }
    if (argc <= first || stretch.to < stretch.from) {
        std::fprintf(stderr,
                     "usage: nuinui_cpu_time OUTPUT [--between FROM TO] PROGRAM [ARGUMENTS...]\n");
        return kExitUsage;
    }
    WakeOnChildsEnd();
    const double started = Now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("nuinui_cpu_time: fork");
        return kExitCannotRun;
    }
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::perror("nuinui_cpu_time: cannot run the program");
        _exit(kExitCannotRun);
    }
    if (stretch.wanted) MeasureStretch(child, started, &stretch);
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
    std::fprintf(out, "%.6f %.6f %.6f", elapsed, Seconds(usage.ru_utime), Seconds(usage.ru_stime));
    if (stretch.wanted) std::fprintf(out, " %.6f %.6f", stretch.cpu, stretch.length);
    std::fprintf(out, "\n");
    std::fclose(out);
    if (WIFSIGNALED(status)) return kExitSignalBase + WTERMSIG(status);
    return WEXITSTATUS(status);
}
