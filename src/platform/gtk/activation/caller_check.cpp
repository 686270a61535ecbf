/*
 * Finds out which bus peer sent each method call and hands the call on together with that answer.
 * A filter on GDBus's worker thread sees messages in bus order and asks about a connection as soon
 * as it joins, so the answer can be had even for a caller that leaves right after its call. On the
 * main thread, the handler's invocation and the caller's identity meet under one key, in either
 * order, and settle passes the pair to the checked callback. The ledger is shared by the filter,
 * the open questions and the queued answers, so it outlives the CallerCheck.
 */
#include "platform/gtk/activation/caller_check.hpp"

#include <mutex>
#include <optional>
#include <vector>

#include "platform/gtk/bus/session_bus_connection.hpp"

namespace velmo::gtk {
namespace {

// Serials are unique only within one connection, so the sender is part of the key: serial 7 from
// ":1.42" gives ":1.42/7". The filter and check build the same key from the same message.
std::string callKey(GDBusMessage* message) {
    return std::string(g_dbus_message_get_sender(message)) + "/" + std::to_string(g_dbus_message_get_serial(message));
}

bool isFromBusDaemon(GDBusMessage* message, const char* member) {
    return g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_SIGNAL &&
           g_strcmp0(g_dbus_message_get_sender(message), busDaemonName) == 0 &&
           g_strcmp0(g_dbus_message_get_interface(message), busDaemonInterface) == 0 &&
           g_strcmp0(g_dbus_message_get_member(message), member) == 0;
}

void ignoreSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*, gpointer) {}

} // namespace

struct CallerCheck::Ledger {
    // Set once, read by both threads.
    GDBusConnection* bus;
    std::string objectPath;
    std::string interfaceName;
    std::map<std::string, std::string> signatures;
    Checked checked;

    // Both threads, under the mutex: what the bus told, or is asked, of each connection that joined.
    struct Connection {
        // Empty while the bus is still being asked; calls that arrive in that time wait in
        // waitingCalls.
        std::optional<BusPeer> told;
        std::vector<std::string> waitingCalls;
        // Set when the connection went before the answer came; identified then removes the entry.
        bool left = false;
    };
    std::mutex mutex;
    std::map<std::string, Connection> connections;

    // Main thread only: per call, whichever of its handler and its caller came first.
    struct Call {
        GDBusMethodInvocation* invocation = nullptr;
        std::optional<BusPeer> caller;
    };
    std::map<std::string, Call> calls;
    // Cleared by the destructor; answers still queued then find it false and do nothing.
    bool active = true;

    // Lets through only calls that can reach check. GDBus itself refuses a call with wrong
    // arguments, so an answer noted for one would stay in calls with no invocation to meet it.
    bool isServed(GDBusMessage* message) const {
        if (g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL ||
            !g_dbus_message_get_sender(message) || g_strcmp0(g_dbus_message_get_path(message), objectPath.c_str()) ||
            g_strcmp0(g_dbus_message_get_interface(message), interfaceName.c_str()))
            return false;
        const auto method = signatures.find(g_dbus_message_get_member(message));
        return method != signatures.end() && method->second == g_dbus_message_get_signature(message);
    }

    void settle(const std::string& key) {
        const auto call = calls.find(key);
        if (call == calls.end() || !call->second.invocation || !call->second.caller) return;
        // Copied and erased before the callback runs, so each call is handed on once and the
        // callback may change the map freely.
        const auto settled = call->second;
        calls.erase(call);
        checked(settled.invocation, *settled.caller);
    }
};

namespace {

using Ledger = std::shared_ptr<CallerCheck::Ledger>;

struct Answer {
    Ledger ledger;
    std::string call;
    BusPeer caller;
};

gboolean answerOnMainThread(gpointer data) {
    // Takes back the ownership that answer gave up, so the object is freed on the early return
    // too.
    std::unique_ptr<Answer> answer(static_cast<Answer*>(data));
    auto& ledger = *answer->ledger;
    if (!ledger.active) return G_SOURCE_REMOVE;
    ledger.calls[answer->call].caller = answer->caller;
    ledger.settle(answer->call);
    return G_SOURCE_REMOVE;
}

// Any thread: the calls are kept on the main thread.
void answer(const Ledger& ledger, const std::string& call, const BusPeer& caller) {
    g_idle_add(answerOnMainThread, new Answer{ledger, call, caller});
}

void identified(const Ledger& ledger, const std::string& name, const BusPeer& peer) {
    std::vector<std::string> waiting;
    {
        const std::lock_guard lock(ledger->mutex);
        const auto connection = ledger->connections.find(name);
        if (connection == ledger->connections.end()) return;
        connection->second.told = peer;
        // Taken out under the lock and answered after it, so the mutex is held only for the
        // ledger's own changes.
        waiting.swap(connection->second.waitingCalls);
        if (connection->second.left) ledger->connections.erase(connection);
    }
    for (const auto& call : waiting) answer(ledger, call, peer);
}

// `call`: asked for this call alone, as the connection joined before the ledger.
void identify(const Ledger& ledger, const std::string& connection, std::optional<std::string> call) {
    // The callback holds its own reference to the ledger, which may be the last one by the time
    // the bus replies.
    askBusPeer(ledger->bus, connection, nullptr, [ledger, connection, call](const BusPeer& peer) {
        if (call) answer(ledger, *call, peer);
        else identified(ledger, connection, peer);
    });
}

void connectionChanged(const Ledger& ledger, GDBusMessage* message) {
    GVariant* body = g_dbus_message_get_body(message);
    if (!body || !g_variant_is_of_type(body, G_VARIANT_TYPE("(sss)"))) return;
    const gchar* name = nullptr;
    const gchar* newOwner = nullptr;
    g_variant_get(body, "(&s&s&s)", &name, nullptr, &newOwner);
    // Unique names begin with a colon. A well-known name such as "org.example.App" changing hands
    // says nothing about a connection joining or leaving.
    if (name[0] != ':') return;
    const std::lock_guard lock(ledger->mutex);
    // A new owner means that the connection joined; an empty one means that it left.
    if (*newOwner) {
        // Recorded before the question goes out, as identified drops an answer for a name it does
        // not find.
        ledger->connections[name] = {};
        identify(ledger, name, std::nullopt);
        return;
    }
    // Its calls arrived before it left; kept until the bus has answered for them.
    const auto connection = ledger->connections.find(name);
    if (connection == ledger->connections.end()) return;
    // Once told, no calls are waiting, and later ones cannot come from a connection that has left.
    if (connection->second.told) ledger->connections.erase(connection);
    else connection->second.left = true;
}

void callArrived(const Ledger& ledger, GDBusMessage* message) {
    const std::string sender = g_dbus_message_get_sender(message);
    const std::string call = callKey(message);
    const std::lock_guard lock(ledger->mutex);
    const auto connection = ledger->connections.find(sender);
    // Three cases: a connection older than the filter is asked about for this call alone, a known
    // one is answered from the ledger, and one still being asked about keeps the call until
    // identified runs.
    if (connection == ledger->connections.end()) identify(ledger, sender, call);
    else if (connection->second.told) answer(ledger, call, *connection->second.told);
    else connection->second.waitingCalls.push_back(call);
}

// On GDBus's worker thread, for every message as it arrives, in the bus's order.
GDBusMessage* messageArrived(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data) {
    const Ledger& ledger = *static_cast<Ledger*>(data);
    if (!incoming) return message;
    if (isFromBusDaemon(message, "NameOwnerChanged")) connectionChanged(ledger, message);
    else if (ledger->isServed(message)) callArrived(ledger, message);
    // Handed back unchanged so that GDBus goes on to deliver it; a null return would drop the
    // message.
    return message;
}

} // namespace

CallerCheck::CallerCheck(GDBusConnection* bus, std::string objectPath, std::string interfaceName,
                         std::map<std::string, std::string> signatures, Checked checked)
    : ledger_(std::make_shared<Ledger>()) {
    // Every field is filled before the filter is added, because the worker thread may read them
    // from that moment on.
    ledger_->bus = bus;
    ledger_->objectPath = std::move(objectPath);
    ledger_->interfaceName = std::move(interfaceName);
    ledger_->signatures = std::move(signatures);
    ledger_->checked = std::move(checked);
    if (!bus) return;
    // The filter owns a heap copy of the shared pointer, deleted by its destroy function, so the
    // ledger lives as long as the filter can run. It is added before the subscription so that the
    // first announcement is already seen.
    filter_ = {bus, g_dbus_connection_add_filter(
                        bus, messageArrived, new std::shared_ptr<Ledger>(ledger_),
                        [](gpointer ledger) { delete static_cast<std::shared_ptr<Ledger>*>(ledger); })};
    // The bus sends the announcements only to those who asked for them; the filter reads them.
    arrivals_ = {bus, g_dbus_connection_signal_subscribe(bus, busDaemonName, busDaemonInterface, "NameOwnerChanged",
                                                         busDaemonPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, ignoreSignal,
                                                         nullptr, nullptr)};
}

// The subscription and the filter go with their members, after the ledger stops settling calls.
CallerCheck::~CallerCheck() { ledger_->active = false; }

void CallerCheck::check(GDBusMethodInvocation* invocation) {
    const std::string key = callKey(g_dbus_method_invocation_get_message(invocation));
    // Whichever side comes second completes the pair: if the caller is known already, settle hands
    // the call on at once; otherwise answerOnMainThread does so later.
    ledger_->calls[key].invocation = invocation;
    ledger_->settle(key);
}

} // namespace velmo::gtk
