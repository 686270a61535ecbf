#pragma once

#include <functional>

#include <gio/gio.h>

namespace velmo::gtk {

// The system bus connection, asked for without blocking. `connected` runs on the main thread once
// the connection is up; it never runs when there is no system bus or after this object has gone.
class SystemBusConnection {
public:
    explicit SystemBusConnection(std::function<void(GDBusConnection* bus)> connected);
    ~SystemBusConnection();
    SystemBusConnection(const SystemBusConnection&) = delete;
    SystemBusConnection& operator=(const SystemBusConnection&) = delete;

    // Null until connected.
    GDBusConnection* get() const { return bus_; }
    // Cancelled when this object goes: for calls whose answers must then be dropped.
    GCancellable* cancellable() const { return cancellable_; }

private:
    static void ready(GObject* source, GAsyncResult* result, gpointer self);

    std::function<void(GDBusConnection*)> connected_;
    GCancellable* cancellable_;
    GDBusConnection* bus_ = nullptr;
};

} // namespace velmo::gtk
