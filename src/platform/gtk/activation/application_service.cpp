/*
 * Serves reopen and the launcher's actions over the session bus. The constructor exports the
 * object and then asks for the bus name; each incoming call goes through callers_ and comes back
 * to serve, which answers it and passes the work to the handlers. A reopen is put off to an idle
 * callback, while an action runs before its reply because the reply depends on its result.
 * ownsName_ follows the bus's signals, so a copy that waits in the queue notices when the name
 * becomes its own.
 */
#include "platform/gtk/activation/application_service.hpp"

#include <utility>

#include "platform/gtk/bus/bus_interfaces.hpp"

namespace velmo::gtk {
namespace {

std::string methodOf(GDBusMethodInvocation* invocation) { return g_dbus_method_invocation_get_method_name(invocation); }

} // namespace

ApplicationService::ApplicationService(const SessionBusConnection& bus, std::string bundleIdentifier, Handlers handlers,
                                       BackendLog log, bool startedByBus)
    : names_(std::move(bundleIdentifier)), handlers_(std::move(handlers)), log_(std::move(log)), bus_(bus.get()),
      startedForActivation_(startedByBus) {
    // With no bus nothing is registered or asked for, and the object stays idle; the destructor
    // tests bus_ for the same reason.
    if (!bus_) return;
    const InterfaceInfo interfaceInfo = applicationInterfaceInfo();
    // Made before the object is registered, as methodCalled uses it for every call.
    callers_ = std::make_unique<CallerCheck>(
        bus_,
        CheckedMethods{names_.applicationObjectPath(), interfaceInfo->name, methodSignatures(interfaceInfo.get())},
        log_, CallerCheck::Served([this](GDBusMethodInvocation* invocation) { serve(invocation); }));
    static const GDBusInterfaceVTable vtable{&ApplicationService::methodCalled, nullptr, nullptr, {}};
    registration_ = {bus_, g_dbus_connection_register_object(bus_, names_.applicationObjectPath().c_str(),
                                                             interfaceInfo.get(), &vtable, this, nullptr, nullptr)};
    // Last, so that whoever finds the name on the bus also finds the object behind it.
    requestName();
}

ApplicationService::~ApplicationService() {
    // The idle callback holds a bare pointer to this object and must not run after it.
    if (pendingActivation_) g_source_remove(pendingActivation_);
    nameSubscription_.reset();
    // Unregistered before callers_ goes, since a registered object would still lead calls to it.
    registration_.reset();
    callers_.reset();
    // Replies already given (to a quit, say) leave before the process does.
    if (bus_) g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
}

// Without replacement: no process, another copy included, can take the name from this one.
void ApplicationService::requestName() {
    const std::string& name = names_.bundleIdentifier();
    // Subscribed first, so that the name coming to this copy from the queue is never missed.
    nameSubscription_ = {bus_, g_dbus_connection_signal_subscribe(bus_, busDaemonName, busDaemonInterface, nullptr,
                                                                  busDaemonPath, name.c_str(), G_DBUS_SIGNAL_FLAGS_NONE,
                                                                  &ApplicationService::nameChanged, this, nullptr)};
    const NameRequest request = requestBusName(bus_, name, G_BUS_NAME_OWNER_FLAGS_NONE);
    ownsName_ = request.owned();
    if (ownsName_) return;
    if (request.reply == NameRequestReply::inQueue) {
        // Only a queued copy asks who the owner is, as only it can still get the name. The name is
        // captured by copy because the answer may come after this function has returned.
        askBusPeer(bus_, name, ownerQuestion_.get(), [this, name](const BusPeer& owner) {
            const std::string process =
                owner.process ? "process " + std::to_string(*owner.process) : std::string("another process");
            // An owner whose user is unknown does not count as another user: the handler gets
            // false and the log names the process alone.
            const bool anotherUser = owner.user && !owner.isThisUser();
            handlers_.heldByAnotherUser(anotherUser);
            if (anotherUser)
                log_("the bus name " + name + " is owned by " + process + " of user " + std::to_string(*owner.user) +
                     ", not by this one: reopen and the launcher actions go to that process, and reach this copy "
                     "only once it lets the name go");
            else
                log_("the bus name " + name + " is owned by " + process +
                     ": reopen and the launcher actions reach this copy once it lets the name go");
        });
    } else {
        log_("cannot own the bus name " + name + " (" + (request.reply ? "refused" : request.error) +
             "): reopen and the launcher actions do not reach this copy");
    }
}

void ApplicationService::nameChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                                     GVariant*, gpointer data) {
    auto* self = static_cast<ApplicationService*>(data);
    const std::string& name = self->names_.bundleIdentifier();
    const bool acquired = g_strcmp0(signal, "NameAcquired") == 0;
    // Passes only real changes. NameAcquired while the name is already owned and NameLost while it
    // is not are dropped by the first test; signals other than these two are dropped by one test
    // or the other.
    if (acquired == self->ownsName_ || (!acquired && g_strcmp0(signal, "NameLost") != 0)) return;
    self->ownsName_ = acquired;
    // Gaining the name ends any hold by another user. Losing it reports nothing here, as the
    // signal does not tell who took over.
    if (acquired) self->handlers_.heldByAnotherUser(false);
    self->log_(acquired ? "the bus name " + name + " is now this copy's"
                        : "lost the bus name " + name + ": reopen and the launcher actions no longer reach this copy");
}

void ApplicationService::methodCalled(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                      GVariant*, GDBusMethodInvocation* invocation, gpointer data) {
    static_cast<ApplicationService*>(data)->callers_->check(invocation);
}

void ApplicationService::serve(GDBusMethodInvocation* invocation) {
    const std::string method = methodOf(invocation);
    // The first call served clears the flag, whatever its method. If an ActivateAction comes
    // first, a later Activate counts as a reopen.
    const bool launchedByThisCall = std::exchange(startedForActivation_, false);
    if (method == "Activate") {
        // Answered at once: opening again may show a note that waits for the user.
        g_dbus_method_invocation_return_value(invocation, nullptr);
        // The launch that the bus began already opens the application, so this call needs only its
        // answer.
        if (launchedByThisCall) return;
        // One idle callback stands for all Activates that arrive before it runs: three quick calls
        // reopen once.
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
    g_autoptr(GVariant) list = nullptr;
    // The action's text is borrowed from the parameters, the list is a new reference that
    // g_autoptr releases, and the platform data is skipped.
    g_variant_get(parameters, "(&s@av@a{sv})", &action, &list, nullptr);
    // Kept for the answer: the action may be the one that ends the application.
    std::string name = action;
    auto parameter = textParameter(list);
    // A launcher activates the entry's actions by their names alone; "screens-each" is "screens" with "each".
    if (const auto dash = name.find('-'); dash != std::string::npos && g_variant_n_children(list) == 0) {
        // Split at the first dash only: "a-b-c" becomes "a" with "b-c". A name sent with a
        // parameter of its own is left whole.
        parameter = name.substr(dash + 1);
        name.resize(dash);
    }
    // An empty list is fine with or without a dash. Two entries, or one that is not a string, give
    // no parameter and are refused here, before a handler runs.
    const bool readable = g_variant_n_children(list) == 0 || parameter;
    if (!readable) {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.InvalidArgs",
                                                   "An action takes at most one parameter, a string");
        return;
    }
    if (!handlers_.activateAction(name, parameter)) {
        const std::string message = parameter ? "No action named " + name + " takes the parameter '" + *parameter + "'"
                                              : "No action named " + name;
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.InvalidArgs",
                                                   message.c_str());
        return;
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

std::optional<std::string> ApplicationService::textParameter(GVariant* list) {
    if (g_variant_n_children(list) != 1) return std::nullopt;
    g_autoptr(GVariant) boxed = g_variant_get_child_value(list, 0);
    // Each element of the list is itself a variant, so the value has to be taken out of its box
    // before its type can be tested.
    g_autoptr(GVariant) value = g_variant_get_variant(boxed);
    if (!g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) return std::nullopt;
    // Copied into the returned string before the variants that own the text are released.
    return g_variant_get_string(value, nullptr);
}

gboolean ApplicationService::activateWhenIdle(gpointer data) {
    auto* self = static_cast<ApplicationService*>(data);
    // Cleared before the handler runs: the handler may wait in a modal note, and an Activate
    // arriving meanwhile must be able to queue another. The destructor must not remove a source
    // that has already ended either.
    self->pendingActivation_ = 0;
    self->handlers_.activate();
    return G_SOURCE_REMOVE;
}

} // namespace velmo::gtk
