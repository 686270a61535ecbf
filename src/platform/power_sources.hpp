#pragma once

namespace velmo::platform {

// Whether the source providing power now is the machine's battery.
enum class OnBattery : int { no, yes, unknown };

class PowerSources {
public:
    virtual ~PowerSources() = default;
    // Read fresh on every call; unknown when the platform cannot tell which source provides power.
    virtual OnBattery onBattery() const = 0;
};

} // namespace velmo::platform
