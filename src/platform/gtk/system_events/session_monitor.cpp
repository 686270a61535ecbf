/*
 * Finds a logind session once and then posts an event each time its Active property flips. The
 * manager proxy's first owner report starts the lookup, the object path in the reply makes a
 * second proxy for the session, and that proxy's property changes drive activeChanged().
 */
#include "platform/gtk/system_events/session_monitor.hpp"

#include <utility>

#include <unistd.h>

namespace velmo::gtk {
namespace {

constexpr const char* logindName = "org.freedesktop.login1";
constexpr int lookupTimeoutMs = 2000;

} // namespace

// manager_ is declared last, so the members its handler uses are already initialised when it is
// built, and it is destroyed before them.
SessionMonitor::SessionMonitor(SystemEventPoster post, std::string sessionId)
    : post_(std::move(post)), sessionId_(std::move(sessionId)),
      manager_(G_BUS_TYPE_SYSTEM, {logindName, "/org/freedesktop/login1", "org.freedesktop.login1.Manager"},
               {.ownerChanged =
                    [this](bool) {
                        // Looked up once, as soon as the system bus tells whether logind runs.
                        if (!std::exchange(lookedUp_, true))
                            findSession(sessionId_.empty() ? Lookup::byProcess : Lookup::bySessionId);
                    }},
               BusProxy::Properties::ignored) {}

// A lookup by id that brings no (o) reply runs once more by process id. A failed lookup by process
// ends there, so the retry cannot loop.
void SessionMonitor::findSession(Lookup lookup) {
    const bool byId = lookup == Lookup::bySessionId;
    GVariant* arguments =
        byId ? g_variant_new("(s)", sessionId_.c_str()) : g_variant_new("(u)", static_cast<guint32>(getpid()));
    manager_.call(byId ? "GetSession" : "GetSessionByPID", arguments, lookupTimeoutMs, [this, byId](GVariant* reply) {
        if (reply && g_variant_is_of_type(reply, G_VARIANT_TYPE("(o)"))) follow(reply);
        // A stale session id (a nested or copied environment) still leaves the process's own session.
        else if (byId) findSession(Lookup::byProcess);
    });
}

void SessionMonitor::follow(GVariant* sessionReply) {
    const gchar* path = nullptr;
    // The & in the format makes path point into the reply instead of copying it, so it must be
    // used while the reply lives and is not freed.
    g_variant_get(sessionReply, "(&o)", &path);
    session_ =
        std::make_unique<BusProxy>(G_BUS_TYPE_SYSTEM, BusObject{logindName, path, "org.freedesktop.login1.Session"},
                                   BusProxy::Handlers{.propertiesChanged = [this] { activeChanged(); }});
}

void SessionMonitor::activeChanged() {
    g_autoptr(GVariant) value = session_->property("Active");
    if (!value) return;
    const bool active = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    // active_ starts true, so a first reading of true posts nothing, while a first false posts the
    // resign event.
    if (active == active_) return;
    active_ = active;
    using platform::SystemEvent;
    post_(active ? SystemEvent::sessionDidBecomeActive : SystemEvent::sessionDidResignActive);
}

} // namespace velmo::gtk
