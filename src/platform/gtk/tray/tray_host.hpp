#pragma once

#include "platform/gtk/bus/bus_proxy.hpp"

namespace velmo::gtk {

// Whether a tray host shows status items now: the StatusNotifierWatcher on the session bus says a host
// is registered (IsStatusNotifierHostRegistered), followed from the start so that asking never waits.
// False without a watcher, or before it has answered.
class TrayHostWatch {
public:
    TrayHostWatch();

    bool isRegistered() const;

private:
    BusProxy watcher_;
};

} // namespace velmo::gtk
