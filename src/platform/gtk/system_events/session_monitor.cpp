#include "platform/gtk/system_events/session_monitor.hpp"

#include <unistd.h>

namespace velmo::gtk {
namespace {

constexpr const char* logindName = "org.freedesktop.login1";
constexpr int lookupTimeoutMs = 2000;

} // namespace

SessionMonitor::SessionMonitor(SystemEventPoster post, std::string sessionId)
    : post_(std::move(post)), sessionId_(std::move(sessionId)),
      bus_([this](GDBusConnection*) { findSession(sessionId_.empty() ? Lookup::byProcess : Lookup::bySessionId); }) {}

void SessionMonitor::findSession(Lookup lookup) {
    lookup_ = lookup;
    const bool byId = lookup == Lookup::bySessionId;
    GVariant* arguments =
        byId ? g_variant_new("(s)", sessionId_.c_str()) : g_variant_new("(u)", static_cast<guint32>(getpid()));
    g_dbus_connection_call(bus_.get(), logindName, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                           byId ? "GetSession" : "GetSessionByPID", arguments, G_VARIANT_TYPE("(o)"),
                           G_DBUS_CALL_FLAGS_NO_AUTO_START, lookupTimeoutMs, bus_.cancellable(),
                           &SessionMonitor::sessionFound, this);
}

void SessionMonitor::sessionFound(GObject* source, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (!reply) {
        const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        g_error_free(error);
        auto* self = static_cast<SessionMonitor*>(data);
        // A stale session id (a nested or copied environment) still leaves the process's own session.
        if (!cancelled && self->lookup_ == Lookup::bySessionId) self->findSession(Lookup::byProcess);
        return;
    }
    auto* self = static_cast<SessionMonitor*>(data);
    const gchar* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    self->session_ = std::make_unique<BusProxy>(G_BUS_TYPE_SYSTEM, logindName, path, "org.freedesktop.login1.Session",
                                                [self] { self->activeChanged(); });
    g_variant_unref(reply);
}

void SessionMonitor::activeChanged() {
    GVariant* value = session_->property("Active");
    if (!value) return;
    const bool active = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    if (active == active_) return;
    active_ = active;
    using platform::SystemEvent;
    post_(active ? SystemEvent::sessionDidBecomeActive : SystemEvent::sessionDidResignActive);
}

} // namespace velmo::gtk
