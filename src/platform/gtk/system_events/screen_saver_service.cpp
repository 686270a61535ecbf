#include "platform/gtk/system_events/screen_saver_service.hpp"

namespace velmo::gtk {
namespace {

constexpr int askTimeoutMs = 2000;

} // namespace

ScreenSaverServiceMonitor::ScreenSaverServiceMonitor(const ScreenSaverService& service, DisplaysAsleepSource source)
    : source_(source), cancellable_(g_cancellable_new()) {
    g_dbus_proxy_new_for_bus(
        G_BUS_TYPE_SESSION,
        GDBusProxyFlags(G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START | G_DBUS_PROXY_FLAGS_DO_NOT_LOAD_PROPERTIES), nullptr,
        service.busName, service.objectPath, service.interfaceName, cancellable_, &ScreenSaverServiceMonitor::created,
        this);
}

ScreenSaverServiceMonitor::~ScreenSaverServiceMonitor() {
    g_cancellable_cancel(cancellable_);
    if (proxy_) g_signal_handlers_disconnect_by_data(proxy_, this);
    g_clear_object(&proxy_);
    g_clear_object(&cancellable_);
}

void ScreenSaverServiceMonitor::created(GObject*, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GDBusProxy* proxy = g_dbus_proxy_new_for_bus_finish(result, &error);
    if (!proxy) {
        // No session bus, or this object is going away.
        g_error_free(error);
        return;
    }
    auto* self = static_cast<ScreenSaverServiceMonitor*>(data);
    self->proxy_ = proxy;
    // A proxy for a well-known name only passes on signals from the connection that owns it.
    g_signal_connect(proxy, "g-signal", G_CALLBACK(&ScreenSaverServiceMonitor::signalled), self);
    g_signal_connect(proxy, "notify::g-name-owner", G_CALLBACK(&ScreenSaverServiceMonitor::ownerChanged), self);
    self->askActive();
}

void ScreenSaverServiceMonitor::ownerChanged(GObject*, GParamSpec*, gpointer data) {
    static_cast<ScreenSaverServiceMonitor*>(data)->askActive();
}

void ScreenSaverServiceMonitor::askActive() {
    gchar* owner = g_dbus_proxy_get_name_owner(proxy_);
    if (!owner) {
        source_.report(false);
        return;
    }
    g_free(owner);
    g_dbus_proxy_call(proxy_, "GetActive", nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, askTimeoutMs, cancellable_,
                      &ScreenSaverServiceMonitor::answered, this);
}

void ScreenSaverServiceMonitor::answered(GObject* source, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_proxy_call_finish(G_DBUS_PROXY(source), result, &error);
    if (!reply) {
        // Cancelled, or a service under that name that does not answer: it says nothing.
        g_error_free(error);
        return;
    }
    auto* self = static_cast<ScreenSaverServiceMonitor*>(data);
    if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(b)"))) {
        gboolean active = FALSE;
        g_variant_get(reply, "(b)", &active);
        self->source_.found();
        self->source_.report(active);
    }
    g_variant_unref(reply);
}

void ScreenSaverServiceMonitor::signalled(GDBusProxy*, const gchar*, const gchar* signal, GVariant* parameters,
                                          gpointer data) {
    if (g_strcmp0(signal, "ActiveChanged") != 0 || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
    gboolean active = FALSE;
    g_variant_get(parameters, "(b)", &active);
    auto* self = static_cast<ScreenSaverServiceMonitor*>(data);
    self->source_.found();
    self->source_.report(active);
}

} // namespace velmo::gtk
