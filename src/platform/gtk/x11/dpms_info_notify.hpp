#pragma once

#include <X11/Xlib.h>

#include <optional>

namespace velmo::gtk {

// DPMS 1.2's DPMSInfoNotify: the server tells of every change of the monitors' power level and of DPMS
// being enabled. libXext (1.3.4 on Debian 12 and 13) has no call to ask for it, so the request is made
// here as the protocol headers define it. Xvfb (21.1) has no DPMS at all; a server tells its DPMS version.

// Asks for the notifications and gives the extension's opcode, which names them; none when the server
// has no DPMS, or one older than 1.2.
std::optional<int> selectDpmsInfoNotify(Display* display);

// Whether the event is one of them; it says nothing else, DPMSInfo tells the new state.
bool isDpmsInfoNotify(const XEvent& event, int dpmsOpcode);

} // namespace velmo::gtk
