#pragma once

#include <X11/Xlib.h>

namespace velmo::gtk {

// Every atom the X11 backend speaks, interned together once per display.
struct X11Atoms {
    Atom wmState = None; // ICCCM's WM_STATE, which the window manager gives the clients it manages
    Atom clientListStacking = None;
    Atom currentDesktop = None;
    Atom workArea = None;
    Atom supported = None;
    Atom supportingWmCheck = None;
    Atom wmName = None;
    Atom utf8String = None;
    Atom restackWindow = None;
    Atom netWmState = None;
    Atom stateHidden = None;
    Atom stateMaximizedVert = None;
    Atom stateMaximizedHorz = None;
    Atom wmDesktop = None;
    Atom frameExtents = None;
    Atom opaqueRegion = None;
    Atom windowType = None;
    Atom windowTypeDesktop = None;
    Atom bypassCompositor = None;
    Atom compositingManager = None; // _NET_WM_CM_Sn of the default screen, owned by a compositing manager
};

// All of them in one round trip.
X11Atoms internAtoms(Display* display);

} // namespace velmo::gtk
