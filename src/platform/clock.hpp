#pragma once

#include <chrono>

namespace velmo::platform {

// Wall-clock time and the user's time zone.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
    // The local time zone's offset from UTC at that moment, in seconds east of Greenwich.
    virtual int utcOffsetSeconds(std::chrono::system_clock::time_point moment) const = 0;
};

} // namespace velmo::platform
