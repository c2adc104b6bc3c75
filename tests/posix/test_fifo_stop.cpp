// An input script on a FIFO nobody writes: a stop signal that came before the game opened it
// must end the read at once. The open does not wait for a signal that has already come, so the
// read looks for one first; otherwise it would wait until the grace period cut the run short.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/signals.h"
#include "support/game_fixture.h"

namespace {

constexpr int kReadStopped = 0;
constexpr int kReadEndedOtherwise = 2;

TEST(FifoInput, AStopSignalBeforeTheOpenEndsTheReadAtOnce) {
    const std::string fifo = TempPath("stopped_before_open.fifo");
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // In a child of its own: the handlers and the stop are for good once there.
    const pid_t pid = fork();
    if (pid == 0) {
        InstallStopSignals();
        raise(SIGTERM);
        std::string text;
        std::string reason;
        const FileResult read = ReadWholeFile(fifo, 1024, &text, &reason);
        _exit(read == FileResult::Stopped ? kReadStopped : kReadEndedOtherwise);
    }
    ASSERT_GT(pid, 0);
    int raw = 0;
    ASSERT_EQ(waitpid(pid, &raw, 0), pid);
    ASSERT_TRUE(WIFEXITED(raw));
    // 1 is the grace period's end: the open waited for a writer after all.
    EXPECT_EQ(WEXITSTATUS(raw), kReadStopped);
    std::remove(fifo.c_str());
}

}  // namespace
