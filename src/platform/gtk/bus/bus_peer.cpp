#include "platform/gtk/bus/bus_peer.hpp"

#include <unistd.h>

namespace velmo::gtk {

bool BusPeer::isThisUser() const { return user && *user == geteuid(); }

GVariant* credentialsQuery(const std::string& busName) { return g_variant_new("(s)", busName.c_str()); }

BusPeer busPeerFrom(GVariant* credentialsReply) {
    BusPeer peer;
    GVariant* credentials = g_variant_get_child_value(credentialsReply, 0);
    guint32 value = 0;
    if (g_variant_lookup(credentials, "UnixUserID", "u", &value)) peer.user = value;
    if (g_variant_lookup(credentials, "ProcessID", "u", &value)) peer.process = value;
    g_variant_unref(credentials);
    return peer;
}

BusPeer askBusPeer(GDBusConnection* bus, const std::string& busName, int timeoutMs) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, busDaemonName, busDaemonPath, busDaemonInterface, "GetConnectionCredentials", credentialsQuery(busName),
        G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, nullptr);
    if (!reply) return {};
    BusPeer peer = busPeerFrom(reply);
    g_variant_unref(reply);
    return peer;
}

} // namespace velmo::gtk
