/*
 * Forks real children and checks that a copy is signalled only when its pid and its start time
 * both match the process that was found. The fixture parks a stopped child, the first two tests
 * open a ProcessHandle on it and act on it through a FoundApplication, and TearDown kills and
 * reaps whatever is left. The last test checks the start time itself, between this process's own
 * and the uptime clock.
 */
#include <csignal>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/gtk/copies/found_application.hpp"
#include "platform/gtk/copies/process_handle.hpp"

namespace velmo::gtk {
namespace {

// A child that would run for a minute, stopped at once as a hung copy would be.
class StoppedChild : public testing::Test {
protected:
    void SetUp() override {
        pid_ = fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            sleep(60);
            _exit(0);
        }
        kill(pid_, SIGSTOP);
    }
    void TearDown() override {
        if (pid_ > 0) {
            // SIGKILL ends a stopped process too, so no SIGCONT has to come first.
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // How the child ended: the signal that ended it, or 0 while it still exists.
    int endingSignal() {
        int status = 0;
        if (waitpid(pid_, &status, 0) != pid_) return 0;
        // Once reaped, the pid may belong to another process; -1 keeps TearDown from killing that
        // one.
        pid_ = -1;
        return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }

    pid_t pid_ = -1;
};

TEST_F(StoppedChild, IsForceQuitThroughItsPidfd) {
    const auto startTime = processStartTime(pid_);
    ASSERT_TRUE(startTime.has_value());
    FoundApplication copy(pid_, "app.velmo.wallpaper", "/opt/velmo", ProcessHandle::open(pid_, *startTime));
    EXPECT_FALSE(copy.isTerminated());
    EXPECT_TRUE(copy.forceTerminate());
    EXPECT_EQ(endingSignal(), SIGKILL);
    // endingSignal has waited for the child, so the kill has surely taken effect by now.
    EXPECT_TRUE(copy.isTerminated());
}

TEST_F(StoppedChild, IsNeverSignalledWhenItsStartTimeDoesNotMatch) {
    const auto startTime = processStartTime(pid_);
    ASSERT_TRUE(startTime.has_value());
    // Another start time stands for a process that only reuses the pid of the one found.
    FoundApplication copy(pid_, "app.velmo.wallpaper", "/opt/velmo", ProcessHandle::open(pid_, *startTime + 1));
    EXPECT_TRUE(copy.isTerminated());
    EXPECT_FALSE(copy.forceTerminate());
    // With WNOHANG, 0 means a child that exists and has not ended; a killed and collected one
    // would give its pid.
    EXPECT_EQ(waitpid(pid_, nullptr, WNOHANG), 0) << "the child must still be there";
}

std::uint64_t ticksSinceBoot() {
    std::ifstream uptime("/proc/uptime");
    double seconds = 0;
    uptime >> seconds;
    // The cast drops a part of a tick, so one is added to keep this an upper bound: 12.5 seconds
    // at 100 ticks a second give 1251.
    return static_cast<std::uint64_t>(seconds * static_cast<double>(sysconf(_SC_CLK_TCK))) + 1;
}

TEST(ProcessStartTime, ReadsTheRightFieldWhenTheCommandNameHoldsSpacesAndParentheses) {
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The stat file in /proc puts this name in parentheses among fields parted by spaces, so
        // stopping at the first ")" or counting spaces from the start would land on the wrong
        // field.
        prctl(PR_SET_NAME, "a) b (c) d");
        (void)!write(started[1], "x", 1);
        pause();
        _exit(0);
    }
    char signal = 0;
    // The byte is written after the renaming, so the start time is read with the awkward name in
    // place.
    ASSERT_EQ(read(started[0], &signal, 1), 1);
    const auto own = processStartTime(getpid());
    const auto childs = processStartTime(child);
    const auto now = ticksSinceBoot();
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(started[0]);
    close(started[1]);

    ASSERT_TRUE(own && childs);
    // Start times are in whole ticks, so parent and child can share one.
    EXPECT_LE(*own, *childs);
    EXPECT_LE(*childs, now);
    EXPECT_EQ(processStartTime(child), std::nullopt) << "a reaped process has no start time";
}

} // namespace
} // namespace velmo::gtk
