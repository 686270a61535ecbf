#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/gtk/activation/same_installation.hpp"
#include "temporary_folder.hpp"

namespace velmo::gtk {
namespace {

namespace fs = std::filesystem;

// A child of this test: without a program it goes on running this test's executable; with one, it
// is held (traced) the moment it has started that program, before the program runs.
class Child {
public:
    explicit Child(const char* program = nullptr) : pid_(fork()) {
        if (pid_ == 0) {
            if (program) {
                ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
                execl(program, program, nullptr);
            } else {
                sleep(60);
            }
            _exit(0);
        }
        int status = 0;
        held_ = !program || (waitpid(pid_, &status, 0) == pid_ && WIFSTOPPED(status));
    }
    ~Child() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }
    bool held() const { return held_; }

private:
    pid_t pid_;
    bool held_;
};

class RunsThisExecutable : public TemporaryFolderTest {};

TEST_F(RunsThisExecutable, OnlyAProcessOfThisVeryFileAtThisPath) {
    EXPECT_TRUE(runsThisExecutable(getpid()));
    const Child same;
    EXPECT_TRUE(runsThisExecutable(same.pid()));

    const Child other("/bin/true");
    ASSERT_TRUE(other.held());
    EXPECT_FALSE(runsThisExecutable(other.pid()));

    // The same file under another name is another installation.
    const fs::path linked = folder_ / "velmo";
    std::error_code error;
    fs::create_hard_link(fs::read_symlink("/proc/self/exe"), linked, error);
    if (error) fs::copy_file(fs::read_symlink("/proc/self/exe"), linked);
    const Child elsewhere(linked.c_str());
    ASSERT_TRUE(elsewhere.held());
    EXPECT_FALSE(runsThisExecutable(elsewhere.pid()));

    EXPECT_FALSE(runsThisExecutable(0));
    EXPECT_FALSE(runsThisExecutable(-1));
}

} // namespace
} // namespace velmo::gtk
