#pragma once

#include <optional>

#include "platform/gtk/bus/bus_proxy.hpp"
#include "platform/gtk/system_events/displays_asleep.hpp"

namespace velmo::gtk {

// A screen saver service on the session bus: its name, object and interface, which all speak alike.
struct ScreenSaverService {
    const char* busName;
    const char* objectPath;
    const char* interfaceName;
};

// GNOME Shell's lock screen and blanking.
inline constexpr ScreenSaverService gnomeScreenSaver{"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver",
                                                     "org.gnome.ScreenSaver"};
// The freedesktop one, which KDE's kwin (its lock screen), xfce4-screensaver and mate-screensaver serve.
inline constexpr ScreenSaverService freedesktopScreenSaver{
    "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"};

// The screen locked or blanked, from a screen saver service: its ActiveChanged signal, and GetActive
// whenever the service (re)appears. Only the connection that owns the name is heard. The service
// going away counts as not active.
class ScreenSaverServiceMonitor {
public:
    ScreenSaverServiceMonitor(const ScreenSaverService& service, DisplaysAsleepSource source);

private:
    void ownerChanged(bool owned);
    void tell(std::optional<bool> active);

    DisplaysAsleepSource source_;
    BusProxy service_;
};

} // namespace velmo::gtk
