#pragma once

#include <cstdint>
#include <functional>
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

// The daemon's GetConnectionCredentials for `busName` (a unique or a well-known name), asked without
// waiting. `told` runs in the calling thread's main context with the peer, one without user or
// process when the bus does not answer within sessionBusTimeoutMs; never once `cancellable` (which
// may be null) is cancelled.
void askBusPeer(GDBusConnection* bus, const std::string& busName, GCancellable* cancellable,
                std::function<void(const BusPeer& peer)> told);

// The same, waiting for the answer: for the start, which must know before it goes on, and for the
// running copies, which are asked for synchronously.
BusPeer askBusPeerNow(GDBusConnection* bus, const std::string& busName);

} // namespace velmo::gtk
