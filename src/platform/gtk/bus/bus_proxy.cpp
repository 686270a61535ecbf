#include "platform/gtk/bus/bus_proxy.hpp"

#include <memory>

namespace velmo::gtk {
namespace {

GDBusProxyFlags proxyFlags(BusProxy::Properties properties, bool signals) {
    int flags = G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START;
    if (properties == BusProxy::Properties::ignored) flags |= G_DBUS_PROXY_FLAGS_DO_NOT_LOAD_PROPERTIES;
    if (!signals) flags |= G_DBUS_PROXY_FLAGS_DO_NOT_CONNECT_SIGNALS;
    return GDBusProxyFlags(flags);
}

struct PendingCall {
    std::function<void(GVariant*)> answered;
};

void callAnswered(GObject* source, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<PendingCall> pending(static_cast<PendingCall*>(data));
    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) reply = g_dbus_proxy_call_finish(G_DBUS_PROXY(source), result, &error);
    // Cancelled with the proxy's owner, which is gone.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    pending->answered(reply);
}

} // namespace

BusProxy::BusProxy(GBusType bus, BusObject object, Handlers handlers, Properties properties)
    : handlers_(std::move(handlers)) {
    g_dbus_proxy_new_for_bus(bus, proxyFlags(properties, bool(handlers_.signalled)), nullptr, object.busName,
                             object.objectPath.c_str(), object.interfaceName, cancellable_.get(), &BusProxy::created,
                             this);
}

BusProxy::~BusProxy() {
    // A call in flight holds the proxy beyond this object.
    if (proxy_) g_signal_handlers_disconnect_by_data(proxy_.get(), this);
}

GVariant* BusProxy::property(const char* name) const {
    return proxy_ ? g_dbus_proxy_get_cached_property(proxy_.get(), name) : nullptr;
}

bool BusProxy::hasOwner() const {
    g_autofree gchar* owner = proxy_ ? g_dbus_proxy_get_name_owner(proxy_.get()) : nullptr;
    return owner != nullptr;
}

void BusProxy::call(const char* method, GVariant* arguments, int timeoutMs,
                    std::function<void(GVariant* reply)> answered) const {
    if (!proxy_) {
        // Floating arguments are the call's to consume.
        [[maybe_unused]] g_autoptr(GVariant) consumed = arguments ? g_variant_ref_sink(arguments) : nullptr;
        return;
    }
    g_dbus_proxy_call(proxy_.get(), method, arguments, G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, cancellable_.get(),
                      callAnswered, new PendingCall{std::move(answered)});
}

void BusProxy::refresh(const char* property, int timeoutMs) {
    if (!proxy_) return;
    const std::string name = property;
    call("org.freedesktop.DBus.Properties.Get",
         g_variant_new("(ss)", g_dbus_proxy_get_interface_name(proxy_.get()), property), timeoutMs,
         [this, name](GVariant* reply) {
             if (!reply || !g_variant_is_of_type(reply, G_VARIANT_TYPE("(v)"))) return;
             g_autoptr(GVariant) value = nullptr;
             g_variant_get(reply, "(v)", &value);
             g_dbus_proxy_set_cached_property(proxy_.get(), name.c_str(), value);
             if (handlers_.propertiesChanged) handlers_.propertiesChanged();
         });
}

void BusProxy::created(GObject*, GAsyncResult* result, gpointer data) {
    g_autoptr(GError) error = nullptr;
    GDBusProxy* proxy = g_dbus_proxy_new_for_bus_finish(result, &error);
    // This object is going away: nothing may run.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    auto* self = static_cast<BusProxy*>(data);
    if (!proxy) {
        // No such bus: the service is not there, and every property stays absent.
        if (self->handlers_.ownerChanged) self->handlers_.ownerChanged(false);
        return;
    }
    self->proxy_.reset(proxy);
    g_signal_connect(proxy, "g-properties-changed", G_CALLBACK(&BusProxy::propertiesChangedThunk), self);
    g_signal_connect(proxy, "notify::g-name-owner", G_CALLBACK(&BusProxy::ownerChangedThunk), self);
    if (self->handlers_.signalled) g_signal_connect(proxy, "g-signal", G_CALLBACK(&BusProxy::signalledThunk), self);
    if (self->handlers_.ownerChanged) self->handlers_.ownerChanged(self->hasOwner());
    if (self->handlers_.propertiesChanged) self->handlers_.propertiesChanged();
}

void BusProxy::propertiesChangedThunk(GDBusProxy*, GVariant*, GStrv, gpointer data) {
    auto* self = static_cast<BusProxy*>(data);
    if (self->handlers_.propertiesChanged) self->handlers_.propertiesChanged();
}

void BusProxy::ownerChangedThunk(GObject*, GParamSpec*, gpointer data) {
    auto* self = static_cast<BusProxy*>(data);
    if (self->handlers_.ownerChanged) self->handlers_.ownerChanged(self->hasOwner());
}

void BusProxy::signalledThunk(GDBusProxy*, const gchar*, const gchar* signal, GVariant* parameters, gpointer data) {
    auto* self = static_cast<BusProxy*>(data);
    self->handlers_.signalled(signal, parameters);
}

} // namespace velmo::gtk
