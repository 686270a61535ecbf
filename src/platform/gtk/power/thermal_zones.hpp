#pragma once

#include <filesystem>
#include <set>

namespace velmo::gtk {

// The thermal state (one of platform::thermal_state) that the kernel's thermal zones under `folder`
// (normally /sys/class/thermal) show: critical while a zone is at one of its "critical" trip points,
// serious while it is at a "passive" or "hot" one, else nominal; the hottest zone decides. Fan
// ("active") trips do not count. As the kernel does, a zone stays at a trip it reached until it has
// cooled below the trip's temperature less its hysteresis, so that a zone held at its trip does not
// flip the state at every reading. Zones, trips or values that cannot be read, and trip temperatures
// that are not above zero (unset), count as cool.
class ThermalZones {
public:
    explicit ThermalZones(std::filesystem::path folder);

    // Read afresh on every call.
    int state();

private:
    int zoneState(const std::filesystem::path& zone, std::set<std::filesystem::path>& reached) const;

    std::filesystem::path folder_;
    // The trips (their type files) that the previous reading found reached.
    std::set<std::filesystem::path> reached_;
};

} // namespace velmo::gtk
