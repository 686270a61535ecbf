#pragma once

#include <gdk/gdk.h>

#include "platform/gtk/bus/bus_proxy.hpp"

namespace velmo::gtk {

// Whether a tray shows the status item now. A StatusNotifier host does where the StatusNotifierWatcher on
// the session bus says one is registered (IsStatusNotifierHostRegistered), followed from the start so that
// asking never waits. On X11, while no watcher is on the bus, the indicator falls back to an XEmbed icon,
// which the system tray shows: the owner of the screen's _NET_SYSTEM_TRAY_Sn selection (i3bar, stalonetray,
// a panel's notification area). With a watcher but no host the indicator stays registered with the watcher
// and shows nowhere.
class TrayHostWatch {
public:
    // `x11Display`: where the item falls back to the system tray; null where it has no such fallback
    // (Wayland).
    explicit TrayHostWatch(GdkDisplay* x11Display = nullptr);

    // A StatusNotifier host is registered with the watcher; false without a watcher, or before it has
    // answered.
    bool isRegistered() const;
    // A StatusNotifier host or, in the fallback, the X11 system tray shows the item.
    bool showsItem() const;

private:
    bool systemTrayIsThere() const;

    BusProxy watcher_;
    GdkDisplay* const x11Display_;
};

} // namespace velmo::gtk
