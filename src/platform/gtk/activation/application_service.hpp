#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <gio/gio.h>

#include "platform/gtk/copies/copy_names.hpp"

namespace velmo::gtk {

// org.freedesktop.Application on the session bus, under the bundle identifier as bus name and as
// object path (CopyNames::applicationObjectPath), for as long as the object lives: Activate opens the
// application again, ActivateAction runs one of its named commands (without a parameter), Open is
// refused, as this application opens no files. Only a caller of this process's own user is
// served; any other gets AccessDenied, one whose user the bus cannot tell Failed, an unknown action
// InvalidArgs, and calls whose arguments do not fit the interface are refused by the bus library
// before they reach the handlers.
//
// Each copy asks for the name, taking it from a running one and queueing behind a later one that
// took it: the copy left running ends up owning it.
class ApplicationService {
public:
    struct Handlers {
        std::function<void()> activate;
        // False when the name is none of the application's actions.
        std::function<bool(std::string_view action)> activateAction;
    };

    ApplicationService(std::string bundleIdentifier, Handlers handlers);
    ~ApplicationService();
    ApplicationService(const ApplicationService&) = delete;
    ApplicationService& operator=(const ApplicationService&) = delete;

private:
    struct Call;

    static void methodCalled(GDBusConnection* connection, const gchar* sender, const gchar* path,
                             const gchar* interfaceName, const gchar* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer self);
    static void callerIdentified(GObject* source, GAsyncResult* result, gpointer call);
    static gboolean activateWhenIdle(gpointer self);

    void exportObject();
    void requestName();
    void serve(GDBusMethodInvocation* invocation);
    void activateAction(GDBusMethodInvocation* invocation);

    CopyNames names_;
    Handlers handlers_;
    GDBusConnection* bus_;
    GCancellable* cancellable_;
    guint registration_ = 0;
    guint pendingActivation_ = 0;
    // Started by the bus to answer an Activate, the copy takes that first one for its launch.
    bool startedForActivation_ = false;
};

} // namespace velmo::gtk
