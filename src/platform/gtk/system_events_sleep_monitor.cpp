/*
 * Subscribes to logind's PrepareForSleep signal and posts a notification name for each one. The
 * constructor only starts an asynchronous request for the system bus; connected() then keeps the
 * connection and subscribes, and prepareForSleep() unpacks the boolean. The destructor undoes as
 * many of these steps as were reached.
 */
#include "platform/gtk/system_events_sleep_monitor.hpp"

#include "platform/notifications.hpp"

namespace velmo::gtk {

SleepMonitor::SleepMonitor(NotificationPoster post) : post_(std::move(post)), cancellable_(g_cancellable_new()) {
    g_bus_get(G_BUS_TYPE_SYSTEM, cancellable_, &SleepMonitor::connected, this);
}

SleepMonitor::~SleepMonitor() {
    // A request still pending then finishes with an error, so connected() returns before it uses
    // its pointer to this object, which is gone by that time.
    g_cancellable_cancel(cancellable_);
    // Unsubscribing needs the connection, so it comes before the reference is dropped. A zero id
    // means there is no subscription to end.
    if (subscription_) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
    g_clear_object(&bus_);
    g_clear_object(&cancellable_);
}

void SleepMonitor::connected(GObject*, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_finish(result, &error);
    if (!bus) {
        g_error_free(error);
        return;
    }
    auto* self = static_cast<SleepMonitor*>(data);
    self->bus_ = bus;
    self->subscription_ = g_dbus_connection_signal_subscribe(
        bus, "org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep", "/org/freedesktop/login1",
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &SleepMonitor::prepareForSleep, self, nullptr);
}

void SleepMonitor::prepareForSleep(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                   GVariant* parameters, gpointer data) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
    gboolean start = FALSE;
    g_variant_get(parameters, "(b)", &start);
    namespace names = platform::notification_names;
    static_cast<SleepMonitor*>(data)->post_(start ? names::workspaceWillSleep : names::workspaceDidWake);
}

} // namespace velmo::gtk
