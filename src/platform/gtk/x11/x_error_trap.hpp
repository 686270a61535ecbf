#pragma once

#include <gdk/gdkx.h>

namespace velmo::gtk {

// Drops the X errors of the requests made while it lives: windows come and go while they are read or
// restacked, and their errors mean "not there". Popped without waiting for the server.
class XErrorTrap {
public:
    explicit XErrorTrap(GdkDisplay* display) : display_(display) { gdk_x11_display_error_trap_push(display_); }
    ~XErrorTrap() { gdk_x11_display_error_trap_pop_ignored(display_); }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

private:
    GdkDisplay* display_;
};

} // namespace velmo::gtk
