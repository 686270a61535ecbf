#include "platform/gtk/activation/application_service.hpp"

#include <memory>
#include <utility>

#include <unistd.h>

namespace velmo::gtk {
namespace {

constexpr int busTimeoutMs = 1000;
constexpr guint32 allowReplacement = 1;
constexpr guint32 replaceExisting = 2;
constexpr const char* starterVariable = "DBUS_STARTER_BUS_TYPE";

constexpr const char* introspection = "<node><interface name='org.freedesktop.Application'>"
                                      "<method name='Activate'><arg type='a{sv}' direction='in'/></method>"
                                      "<method name='Open'><arg type='as' direction='in'/>"
                                      "<arg type='a{sv}' direction='in'/></method>"
                                      "<method name='ActivateAction'><arg type='s' direction='in'/>"
                                      "<arg type='av' direction='in'/><arg type='a{sv}' direction='in'/></method>"
                                      "</interface></node>";

} // namespace

struct ApplicationService::Call {
    ApplicationService* service;
    GDBusMethodInvocation* invocation;
};

ApplicationService::ApplicationService(std::string bundleIdentifier, Handlers handlers)
    : names_(std::move(bundleIdentifier)), handlers_(std::move(handlers)),
      bus_(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)), cancellable_(g_cancellable_new()) {
    // The bus daemon sets this on the processes it starts; children must not inherit it.
    startedForActivation_ = g_strcmp0(g_getenv(starterVariable), "session") == 0;
    g_unsetenv(starterVariable);
    if (!bus_) return;
    exportObject();
    requestName();
}

ApplicationService::~ApplicationService() {
    g_cancellable_cancel(cancellable_);
    if (pendingActivation_) g_source_remove(pendingActivation_);
    if (registration_) g_dbus_connection_unregister_object(bus_, registration_);
    // Replies already given (to a quit, say) leave before the process does.
    if (bus_) g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
    g_clear_object(&cancellable_);
    g_clear_object(&bus_);
}

void ApplicationService::exportObject() {
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
    if (!node) return;
    static const GDBusInterfaceVTable vtable{&ApplicationService::methodCalled, nullptr, nullptr, {}};
    registration_ = g_dbus_connection_register_object(bus_, names_.applicationObjectPath().c_str(), node->interfaces[0],
                                                      &vtable, this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
}

// Synchronous, so that a start right after this one finds the name owned.
void ApplicationService::requestName() {
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", names_.bundleIdentifier().c_str(), allowReplacement | replaceExisting),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, busTimeoutMs, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
}

// The caller's user is asked of the bus first; the call waits for the answer.
void ApplicationService::methodCalled(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar*,
                                      const gchar*, GVariant*, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<ApplicationService*>(data);
    if (!sender) {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.AccessDenied",
                                                   "Only callers on the session bus are served");
        return;
    }
    g_dbus_connection_call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "GetConnectionUnixUser", g_variant_new("(s)", sender), G_VARIANT_TYPE("(u)"),
                           G_DBUS_CALL_FLAGS_NONE, busTimeoutMs, self->cancellable_,
                           &ApplicationService::callerIdentified, new Call{self, invocation});
}

// Once cancelled, the service may be gone: only the invocation, which holds itself, is answered.
void ApplicationService::callerIdentified(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Call> call(static_cast<Call*>(data));
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (!reply) {
        // Not a refusal: who called could not be told, so nothing runs and the caller hears why.
        g_dbus_method_invocation_return_dbus_error(call->invocation, "org.freedesktop.DBus.Error.Failed",
                                                   error->message);
        g_error_free(error);
        return;
    }
    guint32 uid = 0;
    g_variant_get(reply, "(u)", &uid);
    g_variant_unref(reply);
    if (uid != geteuid()) {
        g_dbus_method_invocation_return_dbus_error(call->invocation, "org.freedesktop.DBus.Error.AccessDenied",
                                                   "Only the user running the application may control it");
        return;
    }
    call->service->serve(call->invocation);
}

void ApplicationService::serve(GDBusMethodInvocation* invocation) {
    const std::string_view method = g_dbus_method_invocation_get_method_name(invocation);
    const bool launchedByThisCall = std::exchange(startedForActivation_, false);
    if (method == "Activate") {
        // Answered at once: opening again may show a note that waits for the user.
        g_dbus_method_invocation_return_value(invocation, nullptr);
        if (launchedByThisCall) return;
        if (!pendingActivation_) pendingActivation_ = g_idle_add(&ApplicationService::activateWhenIdle, this);
    } else if (method == "ActivateAction") {
        activateAction(invocation);
    } else {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.NotSupported",
                                                   "This application opens no files");
    }
}

void ApplicationService::activateAction(GDBusMethodInvocation* invocation) {
    GVariant* parameters = g_dbus_method_invocation_get_parameters(invocation);
    const gchar* action = nullptr;
    GVariant* parameter = nullptr;
    g_variant_get(parameters, "(&s@av@a{sv})", &action, &parameter, nullptr);
    const bool withParameter = g_variant_n_children(parameter) != 0;
    g_variant_unref(parameter);
    if (withParameter) {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.InvalidArgs",
                                                   "The application's actions take no parameter");
        return;
    }
    // Kept for the answer: the action may be the one that ends the application.
    const std::string name = action;
    if (!handlers_.activateAction(name)) {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.InvalidArgs",
                                                   ("No action named " + name).c_str());
        return;
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

gboolean ApplicationService::activateWhenIdle(gpointer data) {
    auto* self = static_cast<ApplicationService*>(data);
    self->pendingActivation_ = 0;
    self->handlers_.activate();
    return G_SOURCE_REMOVE;
}

} // namespace velmo::gtk
