#pragma once

#include <filesystem>

#include "platform/gtk/system_events/system_bus_proxy.hpp"
#include "platform/power_sources.hpp"

namespace velmo::gtk {

// The providing power source from UPower's OnBattery, kept current by its proxy. Without UPower
// the kernel's power supplies answer: on battery when mains supplies exist and none is online.
// Anything that cannot be told reads as mains power.
class PowerSourceMonitor final : public platform::PowerSources {
public:
    explicit PowerSourceMonitor(std::filesystem::path powerSupplyFolder = "/sys/class/power_supply");

    std::optional<std::string> providingPowerSourceType() const override;

private:
    std::optional<bool> upowerOnBattery() const;

    std::filesystem::path powerSupplyFolder_;
    SystemBusProxy upower_;
};

// What the kernel's power supplies under `folder` say: true when at least one supply of type
// "Mains" exists and none of them is online; none when no mains supply is listed.
std::optional<bool> powerSuppliesOnBattery(const std::filesystem::path& folder);

} // namespace velmo::gtk
