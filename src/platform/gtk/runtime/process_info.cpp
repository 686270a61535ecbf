/*
 * Asks the system for the process number and the uptime in seconds, afresh on each call.
 */
#include "platform/gtk/runtime/process_info.hpp"

#include <time.h>
#include <unistd.h>

#include <fstream>

namespace velmo::gtk {

std::int32_t LinuxProcessInfo::processIdentifier() const { return std::int32_t(getpid()); }

double LinuxProcessInfo::systemUptime() const {
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0) return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    // Stays 0 if the fallback file cannot be opened.
    double seconds = 0;
    std::ifstream("/proc/uptime") >> seconds;
    return seconds;
}

} // namespace velmo::gtk
