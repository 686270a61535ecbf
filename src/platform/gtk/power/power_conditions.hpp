#pragma once

#include <filesystem>

#include <gio/gio.h>

#include "platform/gtk/bus/bus_proxy.hpp"
#include "platform/gtk/power/cpu_throttling.hpp"
#include "platform/gtk/power/thermal_zones.hpp"
#include "platform/gtk/runtime/process_info.hpp"
#include "platform/gtk/runtime/system_event_center.hpp"

namespace velmo::gtk {

// Low-power mode and the thermal state, as process information reports them.
//
// Low-power mode is power-profiles-daemon's power-saver profile (its ActiveProfile); a change
// posts power-state-did-change. The thermal state is the worst of three sources: the
// kernel's thermal zones against their trip points (read afresh whenever asked), the processors
// throttling themselves for heat since the previous check (every 15 seconds while a wallpaper plays,
// and at once when one plays again), and power-profiles-daemon reporting its performance degraded
// for temperature (serious). A change, found by that check or reported by the daemon, posts
// thermal-state-did-change. Without any of these sources both read as their neutral values.
class SystemPowerConditions final : public PowerConditions {
public:
    // `sysfsRoot` holds class/thermal and devices/system/cpu.
    SystemPowerConditions(SystemEventPoster post, const std::filesystem::path& sysfsRoot);
    ~SystemPowerConditions() override;
    SystemPowerConditions(const SystemPowerConditions&) = delete;
    SystemPowerConditions& operator=(const SystemPowerConditions&) = delete;

    bool isLowPowerModeEnabled() const override;
    // One of platform::thermal_state.
    int thermalState() const override;
    // The throttling check runs only while a wallpaper plays; told it plays again, it checks at once.
    void setWallpaperPlaying(bool playing) override;

private:
    static gboolean checkThermalState(gpointer self);
    void checkThrottling();

    void powerProfilesChanged();
    int powerProfilesThermalState() const;
    void postThermalChange();

    SystemEventPoster post_;
    // Mutable: every reading, also one asked for through a const call, is the previous one for the next.
    mutable ThermalZones zones_;
    CpuThrottling throttling_;
    bool throttled_ = false;
    BusProxy powerProfiles_;
    bool lowPowerMode_ = false;
    int postedThermalState_ = platform::thermal_state::nominal;
    guint thermalCheck_; // from the start, and then while a wallpaper plays
};

} // namespace velmo::gtk
