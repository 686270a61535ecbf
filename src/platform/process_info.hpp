#pragma once

#include <cstdint>

namespace velmo::platform {

namespace thermal_state {
inline constexpr int nominal = 0;
inline constexpr int fair = 1;
inline constexpr int serious = 2;
inline constexpr int critical = 3;
} // namespace thermal_state

class ProcessInfo {
public:
    virtual ~ProcessInfo() = default;
    virtual std::int32_t processIdentifier() const = 0;
    // Seconds since the machine started, from a clock that never goes back.
    virtual double systemUptime() const = 0;
    virtual bool isLowPowerModeEnabled() const = 0;
    // One of thermal_state.
    virtual int thermalState() const = 0;
    // Whether some wallpaper plays. The thermal state matters only then, and the displays going to
    // sleep too, so a platform that has to look for them from time to time may stop while none plays
    // (the displays' waking it still watches for, while they sleep). Told it plays again, it looks at
    // the heat afresh before returning, for the rate then chosen to read.
    virtual void setWallpaperPlaying(bool playing) = 0;
};

} // namespace velmo::platform
