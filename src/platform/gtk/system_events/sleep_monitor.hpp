#pragma once

#include "platform/gtk/bus/system_bus_connection.hpp"
#include "platform/gtk/runtime/system_event_center.hpp"

namespace velmo::gtk {

// The machine going to sleep and waking, from logind's PrepareForSleep signal on the system bus:
// true posts machine-will-sleep, false machine-did-wake. Without a system bus or logind
// nothing is ever posted.
class SleepMonitor {
public:
    explicit SleepMonitor(SystemEventPoster post);
    ~SleepMonitor();
    SleepMonitor(const SleepMonitor&) = delete;
    SleepMonitor& operator=(const SleepMonitor&) = delete;

private:
    static void prepareForSleep(GDBusConnection* connection, const gchar* sender, const gchar* path,
                                const gchar* interfaceName, const gchar* signal, GVariant* parameters, gpointer self);

    SystemEventPoster post_;
    guint subscription_ = 0;
    SystemBusConnection bus_;
};

} // namespace velmo::gtk
