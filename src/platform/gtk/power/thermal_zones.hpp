#pragma once

#include <filesystem>

namespace velmo::gtk {

// The thermal state (one of platform::thermal_state) that the kernel's thermal zones under `folder`
// (normally /sys/class/thermal) show: critical when a zone's temperature has reached one of its
// "critical" trip points, serious when it has reached a "passive" or "hot" one, else nominal; the
// hottest zone decides. Fan ("active") trips do not count. Zones, trips or values that cannot be
// read, and trip temperatures that are not above zero (unset), count as cool.
int thermalZonesState(const std::filesystem::path& folder);

} // namespace velmo::gtk
