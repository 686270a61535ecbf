#include "platform/gtk/bus/caller_check.hpp"

#include <mutex>
#include <optional>
#include <vector>

namespace velmo::gtk {
namespace {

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

// A call held back from the library that exports its object, kept until it is answered.
using HeldCall = std::shared_ptr<GDBusMessage>;

HeldCall hold(GDBusMessage* message) { return HeldCall(G_DBUS_MESSAGE(g_object_ref(message)), g_object_unref); }

constexpr const char* accessDenied = "org.freedesktop.DBus.Error.AccessDenied";
constexpr const char* failed = "org.freedesktop.DBus.Error.Failed";
constexpr const char* deniedText = "Only the user running the application may control it";
constexpr const char* untoldText = "The bus cannot tell who called";

void sendReply(GDBusConnection* bus, GDBusMessage* call, GDBusMessage* reply) {
    const ObjectRef<GDBusMessage> owned(reply);
    if (!reply || (g_dbus_message_get_flags(call) & G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED)) return;
    g_dbus_connection_send_message(bus, reply, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
}

} // namespace

struct CallerCheck::Ledger {
    // Set once, read by both threads.
    GDBusConnection* bus;
    CheckedMethods methods;
    BackendLog log;
    Served served;
    Answer answer;

    // Both threads, under the mutex: what the bus told, or is asked, of each connection that joined.
    struct Waiting {
        std::string key;
        HeldCall held;
    };
    struct Connection {
        std::optional<BusPeer> told;
        std::vector<Waiting> waitingCalls;
        bool left = false;
    };
    std::mutex mutex;
    std::map<std::string, Connection> connections;

    // Main thread only: per call handed to check(), whichever of its handler and its caller came first.
    struct Call {
        GDBusMethodInvocation* invocation = nullptr;
        std::optional<BusPeer> caller;
    };
    std::map<std::string, Call> calls;
    // Each refused caller is logged once: by its user when the bus told it, else by its bus name.
    std::set<std::string> refusedCallers;
    bool active = true;

    bool isForTheObject(GDBusMessage* message) const {
        return g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL &&
               g_dbus_message_get_sender(message) &&
               g_strcmp0(g_dbus_message_get_path(message), methods.objectPath.c_str()) == 0;
    }

    bool isChecked(GDBusMessage* message) const {
        if (!isForTheObject(message) ||
            g_strcmp0(g_dbus_message_get_interface(message), methods.interfaceName.c_str()) != 0)
            return false;
        const auto method = methods.signatures.find(g_dbus_message_get_member(message));
        return method != methods.signatures.end() && method->second == g_dbus_message_get_signature(message);
    }

    // Logs a caller other than this user once; the error it is answered with.
    std::pair<const char*, const char*> refusal(const std::string& method, const std::string& sender,
                                                const BusPeer& caller) {
        const std::string who = caller.user ? "user " + std::to_string(*caller.user) : "the bus connection " + sender;
        if (refusedCallers.insert(who).second && log)
            log("refused " + method + " from " + who +
                (caller.user ? ": only the user running Velmo may control it" : ", whose user the bus cannot tell"));
        return caller.user ? std::pair{accessDenied, deniedText} : std::pair{failed, untoldText};
    }

    void settle(const std::string& key) {
        const auto call = calls.find(key);
        if (call == calls.end() || !call->second.invocation || !call->second.caller) return;
        const auto settled = call->second;
        calls.erase(call);
        if (settled.caller->isThisUser()) return served(settled.invocation);
        const auto [error, text] = refusal(g_dbus_method_invocation_get_method_name(settled.invocation),
                                           g_dbus_method_invocation_get_sender(settled.invocation), *settled.caller);
        g_dbus_method_invocation_return_dbus_error(settled.invocation, error, text);
    }

    void settleHeld(GDBusMessage* call, const BusPeer& caller) {
        if (caller.isThisUser()) return sendReply(bus, call, answer(call));
        const auto [error, text] = refusal(g_dbus_message_get_member(call), g_dbus_message_get_sender(call), caller);
        sendReply(bus, call, g_dbus_message_new_method_error_literal(call, error, text));
    }
};

namespace {

using Ledger = std::shared_ptr<CallerCheck::Ledger>;

struct Told {
    Ledger ledger;
    CallerCheck::Ledger::Waiting call;
    BusPeer caller;
};

gboolean toldOnMainThread(gpointer data) {
    std::unique_ptr<Told> told(static_cast<Told*>(data));
    auto& ledger = *told->ledger;
    if (!ledger.active) return G_SOURCE_REMOVE;
    if (told->call.held) {
        ledger.settleHeld(told->call.held.get(), told->caller);
        return G_SOURCE_REMOVE;
    }
    ledger.calls[told->call.key].caller = told->caller;
    ledger.settle(told->call.key);
    return G_SOURCE_REMOVE;
}

// Any thread: the calls are settled on the main thread.
void tell(const Ledger& ledger, const CallerCheck::Ledger::Waiting& call, const BusPeer& caller) {
    g_idle_add(toldOnMainThread, new Told{ledger, call, caller});
}

void identified(const Ledger& ledger, const std::string& name, const BusPeer& peer) {
    std::vector<CallerCheck::Ledger::Waiting> waiting;
    {
        const std::lock_guard lock(ledger->mutex);
        const auto connection = ledger->connections.find(name);
        if (connection == ledger->connections.end()) return;
        connection->second.told = peer;
        waiting.swap(connection->second.waitingCalls);
        if (connection->second.left) ledger->connections.erase(connection);
    }
    for (const auto& call : waiting) tell(ledger, call, peer);
}

void identify(const Ledger& ledger, const std::string& connection) {
    askBusPeer(ledger->bus, connection, nullptr,
               [ledger, connection](const BusPeer& peer) { identified(ledger, connection, peer); });
}

// Under the mutex.
void connectionChanged(const Ledger& ledger, GDBusMessage* message) {
    GVariant* body = g_dbus_message_get_body(message);
    if (!body || !g_variant_is_of_type(body, G_VARIANT_TYPE("(sss)"))) return;
    const gchar* name = nullptr;
    const gchar* newOwner = nullptr;
    g_variant_get(body, "(&s&s&s)", &name, nullptr, &newOwner);
    if (name[0] != ':') return;
    if (*newOwner) {
        ledger->connections[name] = {};
        identify(ledger, name);
        return;
    }
    // Its calls arrived before it left; kept until the bus has answered for them.
    const auto connection = ledger->connections.find(name);
    if (connection == ledger->connections.end()) return;
    if (connection->second.told) ledger->connections.erase(connection);
    else connection->second.left = true;
}

// Under the mutex. A connection that was there before the ledger is asked about at its first call,
// and followed from then on.
void callArrived(const Ledger& ledger, GDBusMessage* message, HeldCall held) {
    const std::string sender = g_dbus_message_get_sender(message);
    CallerCheck::Ledger::Waiting call{callKey(message), std::move(held)};
    auto [connection, isNew] = ledger->connections.try_emplace(sender);
    if (connection->second.told) return tell(ledger, call, *connection->second.told);
    connection->second.waitingCalls.push_back(std::move(call));
    if (isNew) identify(ledger, sender);
}

// Under the mutex: a call to another library's object from a connection known to be another user's.
bool isFromAnotherUser(const Ledger& ledger, GDBusMessage* message) {
    const auto connection = ledger->connections.find(g_dbus_message_get_sender(message));
    return connection != ledger->connections.end() && connection->second.told && !connection->second.told->isThisUser();
}

// On GDBus's worker thread, for every message as it arrives, in the bus's order. A held call goes no
// further; it is answered (or refused) once the bus has told who sent it.
GDBusMessage* messageArrived(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data) {
    const Ledger& ledger = *static_cast<Ledger*>(data);
    if (!incoming) return message;
    const std::lock_guard lock(ledger->mutex);
    if (isFromBusDaemon(message, "NameOwnerChanged")) {
        connectionChanged(ledger, message);
        return message;
    }
    if (!ledger->answer) {
        if (ledger->isChecked(message)) callArrived(ledger, message, nullptr);
        return message;
    }
    if (!ledger->isChecked(message) && !(ledger->isForTheObject(message) && isFromAnotherUser(ledger, message)))
        return message;
    callArrived(ledger, message, hold(message));
    g_object_unref(message);
    return nullptr;
}

} // namespace

CallerCheck::CallerCheck(GDBusConnection* bus, CheckedMethods methods, BackendLog log, Served served)
    : CallerCheck(bus, std::move(methods), std::move(log)) {
    ledger_->served = std::move(served);
    start(bus);
}

CallerCheck::CallerCheck(GDBusConnection* bus, CheckedMethods methods, BackendLog log, Answer answer)
    : CallerCheck(bus, std::move(methods), std::move(log)) {
    ledger_->answer = std::move(answer);
    start(bus);
}

CallerCheck::CallerCheck(GDBusConnection* bus, CheckedMethods methods, BackendLog log)
    : ledger_(std::make_shared<Ledger>()) {
    ledger_->bus = bus;
    ledger_->methods = std::move(methods);
    ledger_->log = std::move(log);
}

void CallerCheck::start(GDBusConnection* bus) {
    if (!bus) return;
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
    ledger_->calls[key].invocation = invocation;
    ledger_->settle(key);
}

} // namespace velmo::gtk
