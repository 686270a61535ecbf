#pragma once

#include "platform/gtk/system_events/system_bus_connection.hpp"
#include "platform/gtk/system_events/system_events_poster.hpp"

namespace velmo::gtk {

// The machine going to sleep and waking, from logind's PrepareForSleep signal on the system bus:
// true posts the will-sleep notification, false the did-wake one. Without a system bus or logind
// nothing is ever posted.
class SleepMonitor {
public:
    explicit SleepMonitor(NotificationPoster post);
    ~SleepMonitor();
    SleepMonitor(const SleepMonitor&) = delete;
    SleepMonitor& operator=(const SleepMonitor&) = delete;

private:
    static void prepareForSleep(GDBusConnection* connection, const gchar* sender, const gchar* path,
                                const gchar* interfaceName, const gchar* signal, GVariant* parameters, gpointer self);

    NotificationPoster post_;
    guint subscription_ = 0;
    SystemBusConnection bus_;
};

} // namespace velmo::gtk
