#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <gio/gio.h>

namespace velmo::gtk {

// The bus daemon itself, which answers for every connection on its bus.
inline constexpr const char* busDaemonName = "org.freedesktop.DBus";
inline constexpr const char* busDaemonPath = "/org/freedesktop/DBus";
inline constexpr const char* busDaemonInterface = "org.freedesktop.DBus";

// Who is behind a connection, as the bus daemon knows it from the connection's socket (never what
// the peer says of itself): its user and its process, each none when the bus cannot tell.
struct BusPeer {
    std::optional<std::uint32_t> user;
    std::optional<std::uint32_t> process;

    // Only a peer of the user this process runs as may control it or make it quit.
    bool isThisUser() const;
};

// The arguments of the daemon's GetConnectionCredentials for `busName`, and the peer its `(a{sv})`
// answer describes.
GVariant* credentialsQuery(const std::string& busName);
BusPeer busPeerFrom(GVariant* credentialsReply);

// Asked synchronously; a peer without user or process when the bus does not answer.
BusPeer askBusPeer(GDBusConnection* bus, const std::string& busName, int timeoutMs);

} // namespace velmo::gtk
