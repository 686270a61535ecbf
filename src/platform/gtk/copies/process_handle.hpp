#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace velmo::gtk {

// A process held through a pidfd: signals sent through it reach that process and never one that
// later reuses its identifier.
class ProcessHandle {
public:
    // Opens the process if it still is the one that started at `expectedStartTime` (see
    // processStartTime); none when it has gone or the identifier now names another process.
    static std::unique_ptr<ProcessHandle> open(std::int32_t pid, std::uint64_t expectedStartTime);

    ~ProcessHandle();
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    std::uint64_t startTime() const { return startTime_; }
    bool hasExited() const;
    // Sends SIGKILL; false when the process could not be signalled (it has already been reaped).
    bool kill() const;

private:
    ProcessHandle(int fd, std::uint64_t startTime) : fd_(fd), startTime_(startTime) {}

    int fd_;
    std::uint64_t startTime_;
};

// When the process started, in clock ticks after boot (field 22 of /proc/PID/stat); none when no
// such process exists.
std::optional<std::uint64_t> processStartTime(std::int32_t pid);

} // namespace velmo::gtk
