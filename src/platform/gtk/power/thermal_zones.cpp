/*
 * Derives one thermal state from all zones by comparing each zone's temperature with its trip
 * points and keeping the worst result. state() walks the zones and zoneState the trips of one
 * zone. The set of trips reached in the previous reading passes from call to call, because it
 * decides whether a trip's hysteresis applies.
 */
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

} // namespace

ThermalZones::ThermalZones(std::filesystem::path folder) : folder_(std::move(folder)) {}

int ThermalZones::state() {
    // Collected separately, since zoneState still consults the previous reading's set during the
    // walk. Replacing that set afterwards also drops trips that have cooled or disappeared.
    std::set<std::filesystem::path> reached;
    int state = thermal::nominal;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder_, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().filename().string().starts_with("thermal_zone"))
            state = std::max(state, zoneState(entry->path(), reached));
    }
    reached_ = std::move(reached);
    return state;
}

// Every trip point the zone lists: the kernel numbers them from 0, but a trip that cannot be read
// must not hide the ones after it.
int ThermalZones::zoneState(const std::filesystem::path& zone, std::set<std::filesystem::path>& reached) const {
    const auto temperature = readAttributeInteger(zone / "temp");
    if (!temperature) return thermal::nominal;
    int state = thermal::nominal;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(zone, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(tripPrefix) || !name.ends_with(typeSuffix)) continue;
        const auto type = readAttributeLine(entry->path());
        const int atTrip = type ? stateAtTrip(*type) : thermal::nominal;
        if (atTrip == thermal::nominal) continue;
        // The type file's name leads to its siblings: "trip_point_0_type" is cut to
        // "trip_point_0", which gives "trip_point_0_temp" and "trip_point_0_hyst".
        const std::string trip = name.substr(0, name.size() - typeSuffix.size());
        const auto limit = readAttributeInteger(zone / (trip + "_temp"));
        if (!limit || *limit <= 0) continue;
        const bool wasReached = reached_.contains(entry->path());
        // Hysteresis applies only to a trip already reached. With a limit of 80000 and a
        // hysteresis of 5000, a reading of 76000 does not reach the trip from below, but keeps it
        // reached after 80000; 74999 releases it. A missing or negative hysteresis counts as 0.
        const long long hysteresis =
            wasReached ? std::max(0LL, readAttributeInteger(zone / (trip + "_hyst")).value_or(0)) : 0;
        if (*temperature < *limit - hysteresis) continue;
        // Remembered even when a worse trip already decides the state, so that each trip keeps its
        // own hysteresis.
        reached.insert(entry->path());
        state = std::max(state, atTrip);
    }
    return state;
}

} // namespace velmo::gtk
