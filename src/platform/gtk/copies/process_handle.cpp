#include "platform/gtk/copies/process_handle.hpp"

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velmo::gtk {
namespace {

constexpr int startTimeField = 22;

} // namespace

std::optional<std::uint64_t> processStartTime(std::int32_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The command name (field 2) is in parentheses and may itself hold spaces and parentheses.
    const auto commandEnd = stat.rfind(')');
    if (commandEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(commandEnd + 1));
    std::string field;
    for (int index = 3; index < startTimeField; ++index) fields >> field;
    std::uint64_t startTime = 0;
    if (!(fields >> startTime)) return std::nullopt;
    return startTime;
}

std::unique_ptr<ProcessHandle> ProcessHandle::open(std::int32_t pid, std::uint64_t expectedStartTime) {
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return nullptr;
    std::unique_ptr<ProcessHandle> handle(new ProcessHandle(fd, expectedStartTime));
    // Read after the pidfd exists: if the start time still matches, the pidfd holds that process.
    if (processStartTime(pid) != expectedStartTime) return nullptr;
    return handle;
}

ProcessHandle::~ProcessHandle() { close(fd_); }

bool ProcessHandle::hasExited() const {
    pollfd watch{fd_, POLLIN, 0};
    return poll(&watch, 1, 0) == 1;
}

bool ProcessHandle::kill() const { return syscall(SYS_pidfd_send_signal, fd_, SIGKILL, nullptr, 0) == 0; }

} // namespace velmo::gtk
