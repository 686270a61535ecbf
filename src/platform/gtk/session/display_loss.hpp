#pragma once

#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/gtk/session/session_choice.hpp"

namespace velmo::gtk {

// When the display connection goes (its X client killed, the X server or the compositor ended), GDK 3
// ends the process with status 1 from inside its own handlers, before any signal of its own and with
// nothing said but a message on stderr. From this call on, Velmo notices first: the log and stderr say
// that the connection was lost, on which session and display, and the process exits with a failure,
// at once, since nothing more can be drawn or said to the display. Once, after GTK opened the display.
void exitLoggedWhenDisplayIsLost(Session session, BackendLog log);

} // namespace velmo::gtk
