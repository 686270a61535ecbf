#pragma once

#include <cstdint>

#include "platform/gtk/bus/bus_proxy.hpp"
#include "platform/gtk/system_events/displays_asleep.hpp"

namespace velmo::gtk {

// Whether a value of mutter's PowerSaveMode means the screens are off. mutter uses the DPMS levels:
// 0 on, 1 standby, 2 suspend, 3 off, and -1 while it does not know.
bool powerSaveModeIsAsleep(std::int32_t mode);

// GNOME turning its screens off, from mutter's own word on the session bus: the PowerSaveMode
// property of org.gnome.Mutter.DisplayConfig. Found once mutter answers with the property; mutter
// going away counts as screens on.
class MutterPowerSaveMonitor {
public:
    explicit MutterPowerSaveMonitor(DisplaysAsleepSource source);

private:
    void changed();

    DisplaysAsleepSource source_;
    BusProxy displayConfig_;
};

} // namespace velmo::gtk
