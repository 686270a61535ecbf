#include "platform/gtk/tray/tray_host.hpp"

#include <gio/gio.h>

namespace velmo::gtk {
namespace {

// A watcher that takes longer is as good as none for a note the user is waiting for.
constexpr int answerTimeoutMs = 1000;

} // namespace

bool trayHostIsRegistered() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return false;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, answerTimeoutMs, nullptr, nullptr);
    g_object_unref(bus);
    if (!reply) return false;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    const bool registered = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    return registered;
}

} // namespace velmo::gtk
