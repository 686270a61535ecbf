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
      profileMonitor_(g_power_profile_monitor_dup_default()),
      powerProfiles_(G_BUS_TYPE_SYSTEM, "net.hadess.PowerProfiles", "/net/hadess/PowerProfiles",
                     "net.hadess.PowerProfiles", [this] { postThermalChange(); }),
      thermalCheck_(g_timeout_add_seconds(thermalCheckSeconds, &SystemPowerConditions::checkThermalState, this)) {
    if (profileMonitor_)
        g_signal_connect(profileMonitor_, "notify::power-saver-enabled",
                         G_CALLBACK(&SystemPowerConditions::powerSaverChanged), this);
    lowPowerMode_ = isLowPowerModeEnabled();
    // The counts so far, for the first check to compare with.
    throttling_.grewSinceLastReading();
    postedThermalState_ = thermalState();
}

SystemPowerConditions::~SystemPowerConditions() {
    if (thermalCheck_) g_source_remove(thermalCheck_);
    if (profileMonitor_) g_signal_handlers_disconnect_by_data(profileMonitor_, this);
    g_clear_object(&profileMonitor_);
}

bool SystemPowerConditions::isLowPowerModeEnabled() const {
    return profileMonitor_ && g_power_profile_monitor_get_power_saver_enabled(profileMonitor_);
}

void SystemPowerConditions::powerSaverChanged(GObject*, GParamSpec*, gpointer data) {
    // The monitor also notifies when it first learns the profile; only a real change is news.
    auto* self = static_cast<SystemPowerConditions*>(data);
    const bool enabled = self->isLowPowerModeEnabled();
    if (enabled == self->lowPowerMode_) return;
    self->lowPowerMode_ = enabled;
    self->post_(platform::SystemEvent::powerStateDidChange);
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
    GVariant* degraded = powerProfiles_.property("PerformanceDegraded");
    if (!degraded) return platform::thermal_state::nominal;
    const bool hot = g_variant_is_of_type(degraded, G_VARIANT_TYPE_STRING) &&
                     listsReason(g_variant_get_string(degraded, nullptr), temperatureReason);
    g_variant_unref(degraded);
    return hot ? platform::thermal_state::serious : platform::thermal_state::nominal;
}

void SystemPowerConditions::postThermalChange() {
    const int state = thermalState();
    if (state == postedThermalState_) return;
    postedThermalState_ = state;
    post_(platform::SystemEvent::thermalStateDidChange);
}

} // namespace velmo::gtk
