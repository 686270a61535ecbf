#pragma once

#include <X11/Xlib.h>

namespace velmo::gtk {

// DPMS 1.2's DPMSInfoNotify: the server tells of every change of the monitors' power level and of DPMS
// being enabled. libXext (1.3.4 on Debian 12 and 13) has no call to ask for it, so the request is made
// here as the protocol headers define it. Xvfb has no DPMS at all; Xorg 21.1 speaks DPMS 1.2.
class DpmsInfoNotify {
public:
    // Asks for the notifications; false when the server has no DPMS, or one older than 1.2.
    bool select(Display* display);
    // Whether the event is one of them; the event says nothing else, DPMSInfo tells the new state.
    bool isNotify(const XEvent& event) const;

private:
    int opcode_ = -1;
};

} // namespace velmo::gtk
