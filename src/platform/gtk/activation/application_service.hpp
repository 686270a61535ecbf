#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gio/gio.h>

#include "platform/gtk/bus/bus_registrations.hpp"
#include "platform/gtk/bus/caller_check.hpp"
#include "platform/gtk/bus/session_bus_connection.hpp"
#include "platform/gtk/copies/copy_names.hpp"
#include "platform/gtk/runtime/backend_log.hpp"

namespace velmo::gtk {

// org.freedesktop.Application on the session bus, under the bundle identifier as bus name and as
// object path (CopyNames::applicationObjectPath), for as long as the object lives: Activate opens the
// application again, ActivateAction runs one of its named commands (without a parameter), Open is
// refused, as this application opens no files. Only a caller of this process's own user is
// served (CallerCheck, which asks the bus as the call arrives, so that a caller that does not wait
// for the answer is served too); any other gets AccessDenied, one whose user the bus cannot tell
// Failed, each logged once per caller; an unknown action gets InvalidArgs, and calls whose arguments
// do not fit the interface are refused by the bus library before they reach the handlers.
//
// The name is asked for without letting anyone take it away: a copy started while another owns it
// waits in the bus's queue until that one has gone (a newer copy asks the older to quit instead of
// taking the name). Waiting, getting the name later and losing it are logged.
class ApplicationService {
public:
    struct Handlers {
        std::function<void()> activate;
        // False when the name is none of the application's actions, or the action does not take the
        // parameter (none, or one text).
        std::function<bool(std::string_view action, const std::optional<std::string>& parameter)> activateAction;
        // Another user's program holds the name, so that reopen and the actions go to it; or no longer.
        std::function<void(bool held)> heldByAnotherUser;
    };

    // `startedByBus`: the bus started this process to deliver an Activate, so the first one is the
    // launch itself, not a reopen.
    ApplicationService(const SessionBusConnection& bus, std::string bundleIdentifier, Handlers handlers, BackendLog log,
                       bool startedByBus);
    ~ApplicationService();
    ApplicationService(const ApplicationService&) = delete;
    ApplicationService& operator=(const ApplicationService&) = delete;

private:
    static void methodCalled(GDBusConnection* connection, const gchar* sender, const gchar* path,
                             const gchar* interfaceName, const gchar* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer self);
    static void nameChanged(GDBusConnection* connection, const gchar* sender, const gchar* path,
                            const gchar* interfaceName, const gchar* signal, GVariant* parameters, gpointer self);
    static gboolean activateWhenIdle(gpointer self);

    void requestName();
    void serve(GDBusMethodInvocation* invocation);
    void activateAction(GDBusMethodInvocation* invocation);
    // The one string an action's parameter list holds; none for an empty list or anything else.
    static std::optional<std::string> textParameter(GVariant* list);

    CopyNames names_;
    Handlers handlers_;
    BackendLog log_;
    GDBusConnection* bus_;
    std::unique_ptr<CallerCheck> callers_;
    ObjectRegistration registration_;
    SignalSubscription nameSubscription_;
    // For the name's owner, asked of for the log while this copy waits for the name.
    Cancellable ownerQuestion_;
    guint pendingActivation_ = 0;
    bool ownsName_ = false;
    // Started by the bus to answer an Activate, the copy takes that first one for its launch.
    bool startedForActivation_;
};

} // namespace velmo::gtk
