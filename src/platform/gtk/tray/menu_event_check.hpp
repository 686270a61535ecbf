#pragma once

#include <memory>

#include <libdbusmenu-glib/server.h>

#include "platform/gtk/bus/caller_check.hpp"
#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/gtk/runtime/glib_owner.hpp"

namespace velmo::gtk {

// The exported menu's clicks (com.canonical.dbusmenu's Event and EventGroup) taken only from this
// user's processes. libdbusmenu's server, which exports the menu, serves anyone who can reach it; so
// these calls are held back from it (CallerCheck) and handed to the entries here once the bus has
// told who sent them. The calls that read the menu still reach the server, but not from a connection
// the bus has said is another user's.
class MenuEventCheck {
public:
    MenuEventCheck(DbusmenuServer* server, BackendLog log);

private:
    GDBusMessage* answer(GDBusMessage* call) const;
    // Whether the entry `id` is there; it is handed the event when it is.
    bool deliver(GVariant* event) const;

    ObjectRef<DbusmenuServer> server_;
    std::unique_ptr<CallerCheck> check_;
};

} // namespace velmo::gtk
