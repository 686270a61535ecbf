#pragma once

#include <functional>
#include <string>

#include <gio/gio.h>

namespace velmo::gtk {

// A proxy for one object of a service on the system or session bus, made without blocking and
// without starting the service. Its properties stay current while the service runs; while it does
// not, every property reads as absent. The change handler runs on the main thread whenever the
// cached properties change, including when the service appears or goes away.
class BusProxy {
public:
    BusProxy(GBusType bus, const char* busName, std::string objectPath, const char* interfaceName,
             std::function<void()> changed);
    ~BusProxy();
    BusProxy(const BusProxy&) = delete;
    BusProxy& operator=(const BusProxy&) = delete;

    // A new reference to the cached value, or null.
    GVariant* property(const char* name) const;
    // Whether a connection owns the service's name now.
    bool hasOwner() const;

private:
    static void created(GObject* source, GAsyncResult* result, gpointer self);
    static void propertiesChanged(GDBusProxy* proxy, GVariant* changed, GStrv invalidated, gpointer self);

    GCancellable* cancellable_;
    GDBusProxy* proxy_ = nullptr;
    std::function<void()> changed_;
};

} // namespace velmo::gtk
