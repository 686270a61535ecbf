#pragma once

#include <utility>

#include <gio/gio.h>

namespace velmo::gtk {

// What a connection holds for this process until it is given back: a signal subscription, an exported
// object, a message filter. Each is given back with its owner; none for a zero id.
template <void (*giveBack)(GDBusConnection*, guint)>
class BusRegistration {
public:
    BusRegistration() = default;
    BusRegistration(GDBusConnection* bus, guint id) : bus_(bus), id_(id) {}
    ~BusRegistration() { reset(); }
    BusRegistration(BusRegistration&& other) noexcept : bus_(other.bus_), id_(std::exchange(other.id_, 0)) {}
    BusRegistration& operator=(BusRegistration&& other) noexcept {
        if (this != &other) {
            reset();
            bus_ = other.bus_;
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }

    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_) giveBack(bus_, std::exchange(id_, 0));
    }

private:
    GDBusConnection* bus_ = nullptr;
    guint id_ = 0;
};

namespace bus_registration {
inline void unsubscribe(GDBusConnection* bus, guint id) { g_dbus_connection_signal_unsubscribe(bus, id); }
inline void unregister(GDBusConnection* bus, guint id) { g_dbus_connection_unregister_object(bus, id); }
inline void removeFilter(GDBusConnection* bus, guint id) { g_dbus_connection_remove_filter(bus, id); }
} // namespace bus_registration

using SignalSubscription = BusRegistration<bus_registration::unsubscribe>;
using ObjectRegistration = BusRegistration<bus_registration::unregister>;
using MessageFilter = BusRegistration<bus_registration::removeFilter>;

} // namespace velmo::gtk
