/*
 * Keeps the time of the last check in the user defaults and decides from it whether another is
 * due.
 */
#include "updates/check_schedule.hpp"

namespace velmo::updates {

std::optional<std::chrono::system_clock::time_point> CheckRecord::lastCheck() const {
    const auto seconds = defaults_.integerForKey(lastCheckKey);
    if (!seconds) return std::nullopt;
    return std::chrono::system_clock::time_point{std::chrono::seconds{*seconds}};
}

void CheckRecord::recordCheck(std::chrono::system_clock::time_point when) {
    // Fractions of a second are dropped, so a check at 100.9 is stored as 100.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    defaults_.setInteger(lastCheckKey, static_cast<std::int64_t>(seconds));
}

bool CheckRecord::isDue(std::chrono::system_clock::time_point now) const {
    const auto last = lastCheck();
    // The missing record is tested first, which makes the later reads of last valid. Exactly 24
    // hours counts as due: after 100000, 186400 is due and 186399 is not.
    return !last || *last > now || now - *last >= checkInterval;
}

} // namespace velmo::updates
