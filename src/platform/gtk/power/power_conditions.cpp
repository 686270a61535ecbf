#include "platform/gtk/power/power_conditions.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/process_info.hpp"

namespace velmo::gtk {
namespace {

// The kernel says nothing when a processor throttles: the counts in sysfs change without a uevent, and
// inotify (so GFileMonitor) sees no change of a sysfs attribute. So they are compared every so often,
// and only while a wallpaper plays, the only time the rate they may lower is read.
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

SystemPowerConditions::~SystemPowerConditions() {
    if (thermalCheck_) g_source_remove(thermalCheck_);
}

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

void SystemPowerConditions::setWallpaperPlaying(bool playing) {
    if (playing == (thermalCheck_ != 0)) return;
    if (!playing) {
        g_source_remove(std::exchange(thermalCheck_, 0));
        return;
    }
    // The counts against those of the last check, before no wallpaper played.
    checkThrottling();
    thermalCheck_ = g_timeout_add_seconds(thermalCheckSeconds, &SystemPowerConditions::checkThermalState, this);
}

gboolean SystemPowerConditions::checkThermalState(gpointer data) {
    static_cast<SystemPowerConditions*>(data)->checkThrottling();
    return G_SOURCE_CONTINUE;
}

void SystemPowerConditions::checkThrottling() {
    throttled_ = throttling_.grewSinceLastReading();
    postThermalChange();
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
