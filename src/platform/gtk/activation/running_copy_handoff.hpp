#pragma once

#include "platform/bundle.hpp"
#include "platform/gtk/bus/session_bus_connection.hpp"

namespace velmo::gtk {

// A second start of the same installation opens the running copy again instead of replacing it.
// Asks the copy that owns the bundle identifier on the session bus to Activate (see
// ApplicationService) when it is this user's, runs this very executable (runsThisExecutable) and
// reports this bundle's version; true when it took the call, and this start has nothing left to do.
// False, with nothing done, when there is no such copy, no bus, or the copy does not answer within
// a moment: then this start goes on as a copy of its own and takes over.
bool handOverToRunningCopy(const SessionBusConnection& bus, const platform::Bundle& bundle);

} // namespace velmo::gtk
