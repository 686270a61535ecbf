/*
 * Holds the requests the backend sends to the X server: two choose which events arrive, one moves
 * a window down the stack and one sets a hint for the compositor. None waits for a reply or
 * reports whether it took effect.
 */
#include "platform/gtk/x11/x11_requests.hpp"

#include <X11/Xatom.h>
#include <gdk/gdk.h>

namespace velmo::gtk {

void watchRootWindow() {
    GdkWindow* root = gdk_get_default_root_window();
    // Setting events replaces the old mask, so the existing one is read and extended.
    gdk_window_set_events(root,
                          GdkEventMask(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK | GDK_SUBSTRUCTURE_MASK));
}

void watchClient(Display* display, ::Window client) {
    XSelectInput(display, client, PropertyChangeMask | StructureNotifyMask);
}

void restackBelow(Display* display, const X11Atoms& atoms, ::Window self, ::Window sibling, bool managerRestacks) {
    // Without the manager's help the sibling is ignored and the window drops beneath all its
    // siblings.
    if (!managerRestacks) {
        XLowerWindow(display, self);
        XFlush(display);
        return;
    }
    constexpr long fromPager = 2; // a request on the user's behalf, which managers do not second-guess
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = self;
    event.xclient.message_type = atoms.restackWindow;
    event.xclient.format = 32;
    event.xclient.data.l[0] = fromPager;
    event.xclient.data.l[1] = long(sibling);
    event.xclient.data.l[2] = Below;
    // Sent to the root window with these masks, the message reaches the window manager, which
    // holds the redirect there.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

void keepComposited(Display* display, const X11Atoms& atoms, ::Window window) {
    // Xlib reads format 32 data as an array of long, even where long has 64 bits.
    constexpr long neverBypass = 2;
    XChangeProperty(display, window, atoms.bypassCompositor, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&neverBypass), 1);
}

} // namespace velmo::gtk
