/*
 * Requests the shared system bus asynchronously at construction and passes the connection to the
 * callback from ready(). Destruction cancels the request, which makes a pending ready() finish
 * with an error and return early.
 */
#include "platform/gtk/bus/system_bus_connection.hpp"

namespace velmo::gtk {

SystemBusConnection::SystemBusConnection(std::function<void(GDBusConnection* bus)> connected)
    : connected_(std::move(connected)), cancellable_(g_cancellable_new()) {
    g_bus_get(G_BUS_TYPE_SYSTEM, cancellable_, &SystemBusConnection::ready, this);
}

SystemBusConnection::~SystemBusConnection() {
    g_cancellable_cancel(cancellable_);
    g_clear_object(&bus_);
    g_clear_object(&cancellable_);
}

void SystemBusConnection::ready(GObject*, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_finish(result, &error);
    // After cancellation `data` may point to a destroyed object, so it is used only past this
    // check.
    if (!bus) {
        // No system bus, or the owner is going away: nothing is connected.
        g_error_free(error);
        return;
    }
    auto* self = static_cast<SystemBusConnection*>(data);
    self->bus_ = bus;
    self->connected_(bus);
}

} // namespace velmo::gtk
