/*
 * Takes the offset from the local time at that moment, daylight saving included; a failed
 * conversion gives 0.
 */
#include "platform/gtk/runtime/system_clock.hpp"

#include <ctime>

namespace velmo::gtk {

int SystemClock::utcOffsetSeconds(std::chrono::system_clock::time_point moment) const {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    return int(local.tm_gmtoff);
}

} // namespace velmo::gtk
