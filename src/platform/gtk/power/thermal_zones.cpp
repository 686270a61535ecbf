#include "platform/gtk/power/thermal_zones.hpp"

#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace velmo::gtk {
namespace {

std::optional<long long> readNumber(const std::filesystem::path& file) {
    std::ifstream in(file);
    long long value = 0;
    if (in >> value) return value;
    return std::nullopt;
}

std::string readWord(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string word;
    in >> word;
    return word;
}

// Trip points are numbered from 0 without gaps.
bool zoneAtCriticalTrip(const std::filesystem::path& zone) {
    const auto temperature = readNumber(zone / "temp");
    if (!temperature) return false;
    for (int trip = 0;; ++trip) {
        const std::string prefix = "trip_point_" + std::to_string(trip) + "_";
        const std::string type = readWord(zone / (prefix + "type"));
        if (type.empty()) return false;
        if (type != "critical") continue;
        const auto limit = readNumber(zone / (prefix + "temp"));
        if (limit && *limit > 0 && *temperature >= *limit) return true;
    }
}

} // namespace

bool anyThermalZoneCritical(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->path().filename().string().starts_with("thermal_zone")) continue;
        if (zoneAtCriticalTrip(entry->path())) return true;
    }
    return false;
}

} // namespace velmo::gtk
