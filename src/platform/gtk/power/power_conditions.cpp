#include "platform/gtk/power/power_conditions.hpp"

#include <algorithm>
#include <string_view>

#include "platform/process_info.hpp"

namespace velmo::gtk {
namespace {

constexpr guint thermalCheckSeconds = 15;
// power-profiles-daemon lists the reasons for degraded performance, separated by commas.
constexpr std::string_view temperatureReason = "high-operating-temperature";
constexpr const char* powerSaverProfile = "power-saver";

bool listsReason(std::string_view reasons, std::string_view reason) {
    while (!reasons.empty()) {
        const auto comma = reasons.find(',');
        if (reasons.substr(0, comma) == reason) return true;
        if (comma == std::string_view::npos) break;
        reasons.remove_prefix(comma + 1);
    }
    return false;
}

} // namespace

SystemPowerConditions::SystemPowerConditions(SystemEventPoster post, const std::filesystem::path& sysfsRoot)
    : post_(std::move(post)), zones_(sysfsRoot / "class/thermal"), throttling_(sysfsRoot / "devices/system/cpu"),
      powerProfiles_(G_BUS_TYPE_SYSTEM,
                     {"net.hadess.PowerProfiles", "/net/hadess/PowerProfiles", "net.hadess.PowerProfiles"},
                     {.propertiesChanged = [this] { powerProfilesChanged(); }}),
      thermalCheck_(g_timeout_add_seconds(thermalCheckSeconds, &SystemPowerConditions::checkThermalState, this)) {
    // The counts so far, for the first check to compare with.
    throttling_.grewSinceLastReading();
    postedThermalState_ = thermalState();
}

SystemPowerConditions::~SystemPowerConditions() { g_source_remove(thermalCheck_); }

bool SystemPowerConditions::isLowPowerModeEnabled() const {
    g_autoptr(GVariant) profile = powerProfiles_.property("ActiveProfile");
    return profile && g_variant_is_of_type(profile, G_VARIANT_TYPE_STRING) &&
           g_strcmp0(g_variant_get_string(profile, nullptr), powerSaverProfile) == 0;
}

// The daemon also reports other properties, and every one when it appears; only a change of an
// answer is news.
void SystemPowerConditions::powerProfilesChanged() {
    const bool enabled = isLowPowerModeEnabled();
    if (enabled != lowPowerMode_) {
        lowPowerMode_ = enabled;
        post_(platform::SystemEvent::powerStateDidChange);
    }
    postThermalChange();
}

gboolean SystemPowerConditions::checkThermalState(gpointer data) {
    auto* self = static_cast<SystemPowerConditions*>(data);
    self->throttled_ = self->throttling_.grewSinceLastReading();
    self->postThermalChange();
    return G_SOURCE_CONTINUE;
}

int SystemPowerConditions::thermalState() const {
    const int kernel =
        std::max(zones_.state(), throttled_ ? platform::thermal_state::serious : platform::thermal_state::nominal);
    return std::max(kernel, powerProfilesThermalState());
}

int SystemPowerConditions::powerProfilesThermalState() const {
    g_autoptr(GVariant) degraded = powerProfiles_.property("PerformanceDegraded");
    const bool hot = degraded && g_variant_is_of_type(degraded, G_VARIANT_TYPE_STRING) &&
                     listsReason(g_variant_get_string(degraded, nullptr), temperatureReason);
    return hot ? platform::thermal_state::serious : platform::thermal_state::nominal;
}

void SystemPowerConditions::postThermalChange() {
    const int state = thermalState();
    if (state == postedThermalState_) return;
    postedThermalState_ = state;
    post_(platform::SystemEvent::thermalStateDidChange);
}

} // namespace velmo::gtk
