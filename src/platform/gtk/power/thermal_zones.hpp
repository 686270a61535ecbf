#pragma once

#include <filesystem>

namespace velmo::gtk {

// Whether any of the kernel's thermal zones under `folder` (normally /sys/class/thermal) has
// reached the temperature of one of its trip points of type "critical". Zones that cannot be read
// count as cool.
bool anyThermalZoneCritical(const std::filesystem::path& folder);

} // namespace velmo::gtk
