/*
 * Opens the session bus and requests names on it, both blocking, and hands failures back as text
 * instead of throwing.
 */
#include "platform/gtk/bus/session_bus_connection.hpp"

#include "platform/gtk/bus/bus_peer.hpp"

namespace velmo::gtk {

SessionBusConnection::SessionBusConnection() {
    g_autoptr(GError) error = nullptr;
    bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    // Past this point the call has failed, so error is set and can be read.
    if (bus_) return;
    problem_ = std::string("no session bus (") + error->message +
               "): other copies are not found or asked to quit, and reopen and the launcher actions are off";
}

NameRequest requestBusName(GDBusConnection* bus, const std::string& name, GBusNameOwnerFlags flags) {
    g_autoptr(GError) error = nullptr;
    // The expected type (u) turns any other reply into an error, so the unpacking below needs no
    // check.
    g_autoptr(GVariant) reply =
        g_dbus_connection_call_sync(bus, busDaemonName, busDaemonPath, busDaemonInterface, "RequestName",
                                    g_variant_new("(su)", name.c_str(), flags), G_VARIANT_TYPE("(u)"),
                                    G_DBUS_CALL_FLAGS_NONE, sessionBusTimeoutMs, nullptr, &error);
    if (!reply) return {std::nullopt, error->message};
    guint32 answer = 0;
    g_variant_get(reply, "(u)", &answer);
    // An answer of 3 becomes exists, for which owned() is false.
    return {NameRequestReply(answer), ""};
}

} // namespace velmo::gtk
