#include "platform/gtk/bus/bus_proxy.hpp"

namespace velmo::gtk {

BusProxy::BusProxy(GBusType bus, const char* busName, std::string objectPath, const char* interfaceName,
                   std::function<void()> changed)
    : cancellable_(g_cancellable_new()), changed_(std::move(changed)) {
    g_dbus_proxy_new_for_bus(bus, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START, nullptr, busName, objectPath.c_str(),
                             interfaceName, cancellable_, &BusProxy::created, this);
}

BusProxy::~BusProxy() {
    g_cancellable_cancel(cancellable_);
    if (proxy_) g_signal_handlers_disconnect_by_data(proxy_, this);
    g_clear_object(&proxy_);
    g_clear_object(&cancellable_);
}

GVariant* BusProxy::property(const char* name) const {
    return proxy_ ? g_dbus_proxy_get_cached_property(proxy_, name) : nullptr;
}

bool BusProxy::hasOwner() const {
    gchar* owner = proxy_ ? g_dbus_proxy_get_name_owner(proxy_) : nullptr;
    g_free(owner);
    return owner != nullptr;
}

void BusProxy::created(GObject*, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GDBusProxy* proxy = g_dbus_proxy_new_for_bus_finish(result, &error);
    if (!proxy) {
        // No such bus, or this object is going away: every property stays absent.
        g_error_free(error);
        return;
    }
    auto* self = static_cast<BusProxy*>(data);
    self->proxy_ = proxy;
    g_signal_connect(proxy, "g-properties-changed", G_CALLBACK(&BusProxy::propertiesChanged), self);
    if (self->changed_) self->changed_();
}

void BusProxy::propertiesChanged(GDBusProxy*, GVariant*, GStrv, gpointer data) {
    auto* self = static_cast<BusProxy*>(data);
    if (self->changed_) self->changed_();
}

} // namespace velmo::gtk
