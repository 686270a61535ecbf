/*
 * Creates a D-Bus proxy asynchronously and reports through one callback, first when the proxy is
 * ready and then at each property change. created() stores the proxy that property() reads from;
 * until then, or if creation fails, property() returns null.
 */
#include "platform/gtk/bus/system_bus_proxy.hpp"

namespace velmo::gtk {

SystemBusProxy::SystemBusProxy(const char* busName, std::string objectPath, const char* interfaceName,
                               std::function<void()> changed)
    : cancellable_(g_cancellable_new()), changed_(std::move(changed)) {
    g_dbus_proxy_new_for_bus(G_BUS_TYPE_SYSTEM, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START, nullptr, busName,
                             objectPath.c_str(), interfaceName, cancellable_, &SystemBusProxy::created, this);
}

SystemBusProxy::~SystemBusProxy() {
    g_cancellable_cancel(cancellable_);
    // Others may still hold the proxy after this reference is dropped, so the handler that carries
    // `this` has to be disconnected first.
    if (proxy_) g_signal_handlers_disconnect_by_data(proxy_, this);
    g_clear_object(&proxy_);
    g_clear_object(&cancellable_);
}

GVariant* SystemBusProxy::property(const char* name) const {
    return proxy_ ? g_dbus_proxy_get_cached_property(proxy_, name) : nullptr;
}

void SystemBusProxy::created(GObject*, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GDBusProxy* proxy = g_dbus_proxy_new_for_bus_finish(result, &error);
    if (!proxy) {
        // No system bus, or this object is going away: every property stays absent.
        g_error_free(error);
        return;
    }
    auto* self = static_cast<SystemBusProxy*>(data);
    self->proxy_ = proxy;
    g_signal_connect(proxy, "g-properties-changed", G_CALLBACK(&SystemBusProxy::propertiesChanged), self);
    // The properties were loaded before the signal was connected, so this call announces the
    // initial values. proxy_ is already set, which lets the handler call property().
    if (self->changed_) self->changed_();
}

void SystemBusProxy::propertiesChanged(GDBusProxy*, GVariant*, GStrv, gpointer data) {
    auto* self = static_cast<SystemBusProxy*>(data);
    if (self->changed_) self->changed_();
}

} // namespace velmo::gtk
