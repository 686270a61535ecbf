/*
 * Finds the process that owns the bundle identifier on the session bus and asks it to activate if
 * this start may defer to it. sameCopy resolves the name to one unique connection, and every later
 * question and the final Activate go to that connection. The bus daemon and the kernel are
 * consulted first, and the copy itself is asked for its version only after they agree. Each bus
 * call blocks until its reply or the timeout, and a missing answer at any step makes the result
 * false.
 */
#include "platform/gtk/activation/running_copy_handoff.hpp"

#include <optional>
#include <string>

#include <gio/gio.h>
#include <unistd.h>

#include "platform/app_identity.hpp"
#include "platform/gtk/activation/same_installation.hpp"
#include "platform/gtk/bus/bus_peer.hpp"
#include "platform/gtk/copies/copy_names.hpp"

namespace velmo::gtk {
namespace {

// A synchronous call that never starts a service; the reply, or none.
GVariant* call(GDBusConnection* bus, const std::string& destination, const std::string& path, const char* interfaceName,
               const char* method, GVariant* arguments, const char* replyType) {
    // No GError is requested, so a timeout, an error reply and a reply of another type than
    // `replyType` all come back as null. The caller owns the reply; floating `arguments` are
    // consumed by the call.
    return g_dbus_connection_call_sync(bus, destination.c_str(), path.c_str(), interfaceName, method, arguments,
                                       G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START, sessionBusTimeoutMs,
                                       nullptr, nullptr);
}

std::optional<std::string> nameOwner(GDBusConnection* bus, const std::string& name) {
    g_autoptr(GVariant) reply = call(bus, busDaemonName, busDaemonPath, busDaemonInterface, "GetNameOwner",
                                     g_variant_new("(s)", name.c_str()), "(s)");
    if (!reply) return std::nullopt;
    const gchar* owner = nullptr;
    g_variant_get(reply, "(&s)", &owner);
    // `owner` points into `reply`, so it is copied into the returned string before the reply is
    // released.
    return owner;
}

std::optional<std::string> versionOf(GDBusConnection* bus, const std::string& owner, const CopyNames& names) {
    g_autoptr(GVariant) reply = call(bus, owner, names.copyObjectPath(), "org.freedesktop.DBus.Properties", "Get",
                                     g_variant_new("(ss)", names.copyInterface().c_str(), "Version"), "(v)");
    if (!reply) return std::nullopt;
    g_autoptr(GVariant) value = nullptr;
    g_variant_get(reply, "(v)", &value);
    // The property arrives wrapped in a variant that may hold any type; anything but a string
    // counts as no version.
    if (!g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) return std::nullopt;
    return g_variant_get_string(value, nullptr);
}

// The running copy's unique connection name, when it is one that this start may hand over to.
std::optional<std::string> sameCopy(GDBusConnection* bus, const CopyNames& names, const std::string& version) {
    const auto owner = nameOwner(bus, names.bundleIdentifier());
    if (!owner) return std::nullopt;
    const BusPeer peer = askBusPeerNow(bus, *owner);
    // This process may itself own the name already, and handing over to itself would leave no
    // other copy to take the call, so its own pid is refused.
    if (!peer.isThisUser() || !peer.process || *peer.process == guint32(getpid()) ||
        !runsThisExecutable(std::int32_t(*peer.process)))
        return std::nullopt;
    // An empty optional equals no string, so a copy that gives no version is refused even when
    // `version` is "".
    if (versionOf(bus, *owner, names) != version) return std::nullopt;
    return owner;
}

} // namespace

bool handOverToRunningCopy(const SessionBusConnection& connection, const platform::Bundle& bundle) {
    GDBusConnection* bus = connection.get();
    if (!bus) return false;
    const CopyNames names(bundle.bundleIdentifier().value_or(identity::bundleIdentifier));
    // Addressed to the connection that was checked, not to the name, which may change hands meanwhile.
    const auto owner = sameCopy(bus, names, bundle.version().value_or(""));
    if (!owner) return false;
    // Activate takes one dictionary of platform data; an empty one is sent. Its reply carries no
    // values, so receiving one at all is the success.
    g_autoptr(GVariant) reply =
        call(bus, *owner, names.applicationObjectPath(), "org.freedesktop.Application", "Activate",
             g_variant_new("(@a{sv})", g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)), "()");
    return reply != nullptr;
}

} // namespace velmo::gtk
