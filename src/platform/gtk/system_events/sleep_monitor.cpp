#include "platform/gtk/system_events/sleep_monitor.hpp"

namespace velmo::gtk {

SleepMonitor::SleepMonitor(SystemEventPoster post)
    : post_(std::move(post)), bus_([this](GDBusConnection* bus) {
          subscription_ = g_dbus_connection_signal_subscribe(
              bus, "org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
              "/org/freedesktop/login1", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &SleepMonitor::prepareForSleep, this,
              nullptr);
      }) {}

SleepMonitor::~SleepMonitor() {
    if (subscription_) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
}

void SleepMonitor::prepareForSleep(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                   GVariant* parameters, gpointer data) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
    gboolean start = FALSE;
    g_variant_get(parameters, "(b)", &start);
    using platform::SystemEvent;
    static_cast<SleepMonitor*>(data)->post_(start ? SystemEvent::machineWillSleep : SystemEvent::machineDidWake);
}

} // namespace velmo::gtk
