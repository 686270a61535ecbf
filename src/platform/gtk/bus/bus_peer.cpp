/*
 * Asks the bus daemon for the user and process behind a connection, either with a callback or by
 * blocking. Both ways send the same query and read the reply through busPeerFrom, so a failed
 * question gives the same empty peer in each.
 */
#include "platform/gtk/bus/bus_peer.hpp"

#include <memory>

#include <unistd.h>

#include "platform/gtk/bus/session_bus_connection.hpp"

namespace velmo::gtk {
namespace {

constexpr const char* credentialsMethod = "GetConnectionCredentials";
const GVariantType* const credentialsReply = G_VARIANT_TYPE("(a{sv})");

GVariant* credentialsQuery(const std::string& busName) { return g_variant_new("(s)", busName.c_str()); }

// The peer that a reply describes; none of it without a reply.
BusPeer busPeerFrom(GVariant* reply) {
    BusPeer peer;
    if (!reply) return peer;
    g_autoptr(GVariant) credentials = g_variant_get_child_value(reply, 0);
    guint32 value = 0;
    // A field is set only when the daemon reports it with the expected type; otherwise it stays
    // empty, which is distinct from user 0.
    if (g_variant_lookup(credentials, "UnixUserID", "u", &value)) peer.user = value;
    if (g_variant_lookup(credentials, "ProcessID", "u", &value)) peer.process = value;
    return peer;
}

// Carries the callback across the asynchronous call; allocated in askBusPeer and freed in
// answered.
struct PendingQuestion {
    std::function<void(const BusPeer&)> told;
};

void answered(GObject* source, GAsyncResult* result, gpointer data) {
    // Ownership is taken back first, so the question is freed on every way out, the cancelled one
    // included.
    const std::unique_ptr<PendingQuestion> question(static_cast<PendingQuestion*>(data));
    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    // After a cancellation `told` is not called, so what it refers to need not outlive the
    // cancelling. Any other failure does call it, with an empty peer.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    question->told(busPeerFrom(reply));
}

} // namespace

// An unknown user counts as somebody else.
bool BusPeer::isThisUser() const { return user && *user == geteuid(); }

void askBusPeer(GDBusConnection* bus, const std::string& busName, GCancellable* cancellable,
                std::function<void(const BusPeer& peer)> told) {
    // The answer is delivered in the main context that was the thread's default when this was
    // called, so that context has to be running.
    g_dbus_connection_call(bus, busDaemonName, busDaemonPath, busDaemonInterface, credentialsMethod,
                           credentialsQuery(busName), credentialsReply, G_DBUS_CALL_FLAGS_NONE, sessionBusTimeoutMs,
                           cancellable, answered, new PendingQuestion{std::move(told)});
}

// Blocks the calling thread for up to sessionBusTimeoutMs and cannot be cancelled.
BusPeer askBusPeerNow(GDBusConnection* bus, const std::string& busName) {
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, busDaemonName, busDaemonPath, busDaemonInterface, credentialsMethod, credentialsQuery(busName),
        credentialsReply, G_DBUS_CALL_FLAGS_NONE, sessionBusTimeoutMs, nullptr, nullptr);
    return busPeerFrom(reply);
}

} // namespace velmo::gtk
