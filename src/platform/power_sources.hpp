#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmo::platform {

inline constexpr std::string_view acPowerType = "AC Power";
inline constexpr std::string_view batteryPowerType = "Battery Power";

class PowerSources {
public:
    virtual ~PowerSources() = default;
    // The type of the source providing power now ("AC Power", "Battery Power", ...), read fresh on
    // every call; none when it cannot be told.
    virtual std::optional<std::string> providingPowerSourceType() const = 0;
};

} // namespace velmo::platform
