#pragma once

#include <X11/Xlib.h>

#include "platform/gtk/x11/x11_atoms.hpp"

namespace velmo::gtk {

// The requests the X11 backend makes of the server and the window manager; none waits for a reply.

// Asks the root window for its property changes (the stacking list, the active window) and the
// structure changes of its children (maps, unmaps, restacks), which the display's event filter reads.
void watchRootWindow();

// Asks for the property and structure changes of another program's client, so that moves, resizes and
// state changes of windows in front reach the event filter. Never for the process's own windows:
// selecting input on them would replace the toolkit's own event mask.
void watchClient(Display* display, ::Window client);

// Asks the window manager to put `self` directly beneath `sibling`: with _NET_RESTACK_WINDOW where the
// manager supports it, else by lowering it to the bottom of its layer, which managers such as marco honour.
void restackBelow(Display* display, const X11Atoms& atoms, ::Window self, ::Window sibling, bool managerRestacks);

// Asks compositing managers never to take the window out of compositing (_NET_WM_BYPASS_COMPOSITOR 2):
// one that paints a screen-sized window straight to the screen while it is on top (xfwm4 does so with
// override-redirect windows) would go on showing it there once it is lowered again.
void keepComposited(Display* display, const X11Atoms& atoms, ::Window window);

} // namespace velmo::gtk
