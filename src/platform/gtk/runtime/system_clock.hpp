/*
 * Reads the system's wall clock, which can jump when the time is set, and the local offset.
 */
#pragma once

#include "platform/clock.hpp"

namespace velmo::gtk {

class SystemClock final : public platform::Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
    int utcOffsetSeconds(std::chrono::system_clock::time_point moment) const override;
};

} // namespace velmo::gtk
