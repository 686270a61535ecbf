/*
 * Follows a D-Bus service through a GDBusProxy and presents it to the handlers as there only while
 * its owner counts. Creation is asynchronous: created() stores the proxy, connects its signals and
 * goes on to ownerMoved(), which runs again at every change of owner and leads to setTrusted().
 * The resulting trusted_ gates property reads, calls and incoming signals alike. Pending callbacks
 * carry a raw pointer to the object, so created() and callAnswered() return on a cancelled error
 * before using it.
 */
#include "platform/gtk/bus/bus_proxy.hpp"

#include <memory>

#include "platform/gtk/bus/bus_peer.hpp"

namespace velmo::gtk {
namespace {

// With properties ignored and no signal handler, all three flags are set; with properties followed
// and a handler, only the first.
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
    // Owned from here on, so the early return for a cancelled call frees it too.
    const std::unique_ptr<PendingCall> pending(static_cast<PendingCall*>(data));
    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) reply = g_dbus_proxy_call_finish(G_DBUS_PROXY(source), result, &error);
    // Cancelled with the proxy's owner, which is gone.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    // The reply is null on failure and is released once the callback returns; a callback that
    // keeps it needs its own reference.
    pending->answered(reply);
}

} // namespace

BusProxy::BusProxy(GBusType bus, BusObject object, Handlers handlers, Properties properties)
    : busType_(bus), handlers_(std::move(handlers)) {
    // Reads handlers_, since the parameter has been moved from by now.
    g_dbus_proxy_new_for_bus(bus, proxyFlags(properties, bool(handlers_.signalled)), nullptr, object.busName,
                             object.objectPath.c_str(), object.interfaceName, cancellable_.get(), &BusProxy::created,
                             this);
}

BusProxy::~BusProxy() {
    // A call in flight holds the proxy beyond this object.
    if (proxy_) g_signal_handlers_disconnect_by_data(proxy_.get(), this);
}

// A true trusted_ implies a proxy: it is set only by way of ownerMoved(), which created() first
// calls after storing one.
GVariant* BusProxy::property(const char* name) const {
    return trusted_ ? g_dbus_proxy_get_cached_property(proxy_.get(), name) : nullptr;
}

bool BusProxy::hasOwner() const { return trusted_; }

void BusProxy::call(const char* method, GVariant* arguments, int timeoutMs,
                    std::function<void(GVariant* reply)> answered) const {
    if (!trusted_) {
        // Floating arguments are the call's to consume.
        [[maybe_unused]] g_autoptr(GVariant) consumed = arguments ? g_variant_ref_sink(arguments) : nullptr;
        // No owner that counts: nobody to ask.
        if (proxy_) answered(nullptr);
        return;
    }
    g_dbus_proxy_call(proxy_.get(), method, arguments, G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, cancellable_.get(),
                      callAnswered, new PendingCall{std::move(answered)});
}

void BusProxy::refresh(const char* property, int timeoutMs) {
    if (!trusted_) return;
    // Copied because the answer comes after the caller's string may have gone.
    const std::string name = property;
    call("org.freedesktop.DBus.Properties.Get",
         g_variant_new("(ss)", g_dbus_proxy_get_interface_name(proxy_.get()), property), timeoutMs,
         [this, name](GVariant* reply) {
             if (!reply || !g_variant_is_of_type(reply, G_VARIANT_TYPE("(v)"))) return;
             g_autoptr(GVariant) value = nullptr;
             // Unwraps the variant, so a reply of (<uint32 5>,) is cached as a plain uint32 5.
             g_variant_get(reply, "(v)", &value);
             g_dbus_proxy_set_cached_property(proxy_.get(), name.c_str(), value);
             // Writing the cache by hand emits no g-properties-changed, so the handler is called
             // here.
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
    // The notify signal reports later changes only; the owner found at creation is taken up here.
    self->ownerMoved(true);
}

void BusProxy::ownerMoved(bool first) {
    // Replaced before the early return below, so that a late answer about the previous owner
    // cannot bring trust back after the name has lost its owner.
    ownerQuestion_ = std::make_unique<Cancellable>();
    g_autofree gchar* owner = g_dbus_proxy_get_name_owner(proxy_.get());
    if (!owner || busType_ != G_BUS_TYPE_SESSION) return setTrusted(owner != nullptr, first);
    // The new owner counts from the bus's word on it.
    if (trusted_) setTrusted(false, false);
    // Asks about the owner's unique name, so the answer concerns that connection even if the
    // well-known name moves meanwhile.
    askBusPeer(g_dbus_proxy_get_connection(proxy_.get()), owner, ownerQuestion_->get(),
               [this, first, owner = std::string(owner)](const BusPeer& peer) {
                   // A peer whose user is unknown is left untrusted without a log line.
                   if (peer.user && !peer.isThisUser() && handlers_.log && toldForeignOwner_ != owner) {
                       toldForeignOwner_ = owner;
                       handlers_.log(std::string("the bus name ") + g_dbus_proxy_get_name(proxy_.get()) +
                                     " is owned by user " + std::to_string(*peer.user) +
                                     ", not by this one: it counts as absent while that process has it");
                   }
                   setTrusted(peer.isThisUser(), first);
               });
}

void BusProxy::setTrusted(bool trusted, bool first) {
    // The first verdict is reported even when it is false and trusted_ already is, so the handlers
    // learn the starting state.
    if (!first && trusted == trusted_) return;
    // Stored before the handlers run, as they may read property() or hasOwner().
    trusted_ = trusted;
    if (handlers_.ownerChanged) handlers_.ownerChanged(trusted_);
    if (handlers_.propertiesChanged) handlers_.propertiesChanged();
}

void BusProxy::propertiesChangedThunk(GDBusProxy*, GVariant*, GStrv, gpointer data) {
    auto* self = static_cast<BusProxy*>(data);
    // Changes dropped here are made up for by setTrusted(), which reports the properties when
    // trust is gained.
    if (self->trusted_ && self->handlers_.propertiesChanged) self->handlers_.propertiesChanged();
}

void BusProxy::ownerChangedThunk(GObject*, GParamSpec*, gpointer data) {
    static_cast<BusProxy*>(data)->ownerMoved(false);
}

void BusProxy::signalledThunk(GDBusProxy*, const gchar*, const gchar* signal, GVariant* parameters, gpointer data) {
    auto* self = static_cast<BusProxy*>(data);
    // Signals from an owner that does not count yet are dropped, not queued. The handler needs no
    // null test, as created() connects this only when one is set.
    if (self->trusted_) self->handlers_.signalled(signal, parameters);
}

} // namespace velmo::gtk
