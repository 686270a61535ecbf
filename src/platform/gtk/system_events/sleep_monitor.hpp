#pragma once

#include "platform/gtk/bus/bus_proxy.hpp"
#include "platform/gtk/runtime/system_event_center.hpp"

namespace velmo::gtk {

// The machine going to sleep and waking, from logind's PrepareForSleep signal on the system bus:
// true posts machine-will-sleep, false machine-did-wake. Without a system bus or logind
// nothing is ever posted.
class SleepMonitor {
public:
    explicit SleepMonitor(SystemEventPoster post);

private:
    void prepareForSleep(GVariant* parameters);

    SystemEventPoster post_;
    BusProxy manager_;
};

} // namespace velmo::gtk
