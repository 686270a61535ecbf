#pragma once

namespace velmo::gtk {

// Whether a tray host shows status items now: the StatusNotifierWatcher on the session bus says a host
// is registered (IsStatusNotifierHostRegistered). False without a watcher, or when it does not answer.
bool trayHostIsRegistered();

} // namespace velmo::gtk
