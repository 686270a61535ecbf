#include "platform/gtk/power/thermal_zones.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/gtk/power/sysfs_values.hpp"
#include "platform/process_info.hpp"

namespace velmo::gtk {
namespace {

namespace thermal = platform::thermal_state;

constexpr std::string_view tripPrefix = "trip_point_";
constexpr std::string_view typeSuffix = "_type";

int stateAtTrip(const std::string& type) {
    if (type == "critical") return thermal::critical;
    if (type == "passive" || type == "hot") return thermal::serious;
    return thermal::nominal;
}

// Every trip point the zone lists: the kernel numbers them from 0, but a trip that cannot be read
// must not hide the ones after it.
int zoneState(const std::filesystem::path& zone) {
    const auto temperature = readAttributeInteger(zone / "temp");
    if (!temperature) return thermal::nominal;
    int state = thermal::nominal;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(zone, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(tripPrefix) || !name.ends_with(typeSuffix)) continue;
        const auto type = readAttributeLine(entry->path());
        const int reached = type ? stateAtTrip(*type) : thermal::nominal;
        if (reached <= state) continue;
        const std::string temperatureFile = name.substr(0, name.size() - typeSuffix.size()) + "_temp";
        const auto limit = readAttributeInteger(zone / temperatureFile);
        if (limit && *limit > 0 && *temperature >= *limit) state = reached;
    }
    return state;
}

} // namespace

int thermalZonesState(const std::filesystem::path& folder) {
    int state = thermal::nominal;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().filename().string().starts_with("thermal_zone"))
            state = std::max(state, zoneState(entry->path()));
    }
    return state;
}

} // namespace velmo::gtk
