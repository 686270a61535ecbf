#pragma once

#include <functional>
#include <string>

#include <gio/gio.h>

namespace velmo::gtk {

// A proxy for one object of a service on the system bus, made without blocking and without
// starting the service. Its properties stay current while the service runs; while it does not,
// every property reads as absent. The change handler runs on the main thread whenever the cached
// properties change, including when the service appears or goes away.
class SystemBusProxy {
public:
    SystemBusProxy(const char* busName, std::string objectPath, const char* interfaceName,
                   std::function<void()> changed);
    ~SystemBusProxy();
    SystemBusProxy(const SystemBusProxy&) = delete;
    SystemBusProxy& operator=(const SystemBusProxy&) = delete;

    // A new reference to the cached value, or null.
    GVariant* property(const char* name) const;

private:
    static void created(GObject* source, GAsyncResult* result, gpointer self);
    static void propertiesChanged(GDBusProxy* proxy, GVariant* changed, GStrv invalidated, gpointer self);

    GCancellable* cancellable_;
    GDBusProxy* proxy_ = nullptr;
    std::function<void()> changed_;
};

} // namespace velmo::gtk
