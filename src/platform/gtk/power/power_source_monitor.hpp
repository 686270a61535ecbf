#pragma once

#include <filesystem>
#include <optional>

#include "platform/gtk/bus/bus_proxy.hpp"
#include "platform/gtk/runtime/system_event_center.hpp"
#include "platform/power_sources.hpp"

namespace velmo::gtk {

// The providing power source from UPower's OnBattery, kept current by its proxy. Without UPower
// the kernel's power supplies answer: on battery when mains supplies exist and none is online.
// Without either the answer is unknown. A change that UPower reports (also UPower
// appearing or going away) posts power-state-did-change, so that the rate follows at once;
// the kernel's supplies send no news and are read when asked.
class PowerSourceMonitor final : public platform::PowerSources {
public:
    // `sysfsRoot` holds class/power_supply.
    PowerSourceMonitor(SystemEventPoster post, const std::filesystem::path& sysfsRoot);
    PowerSourceMonitor(const PowerSourceMonitor&) = delete;
    PowerSourceMonitor& operator=(const PowerSourceMonitor&) = delete;

    platform::OnBattery onBattery() const override;

private:
    std::optional<bool> readOnBattery() const;
    std::optional<bool> upowerOnBattery() const;
    void upowerChanged();

    SystemEventPoster post_;
    std::filesystem::path powerSupplyFolder_;
    BusProxy upower_;
    // The answer at the last post (or at start), so that only a change of it is posted.
    std::optional<bool> lastOnBattery_;
};

// What the kernel's power supplies under `folder` say: true when at least one supply of type
// "Mains" exists and none of them is online; none when no mains supply is listed.
std::optional<bool> powerSuppliesOnBattery(const std::filesystem::path& folder);

} // namespace velmo::gtk
