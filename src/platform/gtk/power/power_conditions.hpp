#pragma once

#include <filesystem>

#include <gio/gio.h>

#include "platform/gtk/runtime/process_info.hpp"
#include "platform/gtk/system_events/system_bus_proxy.hpp"
#include "platform/gtk/system_events/system_events_poster.hpp"

namespace velmo::gtk {

// Low-power mode and the thermal state, as process information reports them.
//
// Low-power mode is the power-saver profile that GLib's power-profile monitor follows; a change
// posts the power-state notification. The thermal state is serious while power-profiles-daemon
// reports its performance degraded for temperature and critical while a thermal zone has reached
// a critical trip point (checked every 15 seconds); a change posts the thermal-state notification.
// Without those services both read as their neutral values.
class SystemPowerConditions final : public PowerConditions {
public:
    explicit SystemPowerConditions(NotificationPoster post, std::filesystem::path thermalFolder = "/sys/class/thermal");
    ~SystemPowerConditions() override;
    SystemPowerConditions(const SystemPowerConditions&) = delete;
    SystemPowerConditions& operator=(const SystemPowerConditions&) = delete;

    bool isLowPowerModeEnabled() const override;
    // One of platform::thermal_state.
    int thermalState() const override { return thermalState_; }

private:
    static void powerSaverChanged(GObject* monitor, GParamSpec* property, gpointer self);
    static gboolean pollThermalZones(gpointer self);

    int currentThermalState() const;
    void updateThermalState();

    NotificationPoster post_;
    std::filesystem::path thermalFolder_;
    GPowerProfileMonitor* profileMonitor_;
    SystemBusProxy powerProfiles_;
    bool lowPowerMode_ = false;
    int thermalState_;
    guint thermalPoll_;
};

} // namespace velmo::gtk
