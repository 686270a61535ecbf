#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/user_defaults.hpp"

namespace velmo::updates {

inline constexpr std::string_view lastCheckKey = "updateLastCheck";
inline constexpr std::chrono::hours checkInterval{24};

// When the feed was last read successfully, kept as whole seconds since the epoch.
class CheckRecord {
public:
    explicit CheckRecord(platform::UserDefaults& defaults) : defaults_(defaults) {}

    std::optional<std::chrono::system_clock::time_point> lastCheck() const;
    void recordCheck(std::chrono::system_clock::time_point when);

    // An automatic check is due a day after the last one, or at once when none is recorded. A
    // record in the future (the clock was set back) does not hold checks off: it counts as due.
    bool isDue(std::chrono::system_clock::time_point now) const;

private:
    platform::UserDefaults& defaults_;
};

} // namespace velmo::updates
