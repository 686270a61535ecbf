/*
 * Resolves the backend's atom names in a single batch and stores each result in its struct field.
 * A table pairs every name with the address of its field; names are copied out into the plain
 * array Xlib wants, and the answers are written back by index, so the three arrays must keep the
 * same order.
 */
#include "platform/gtk/x11/x11_atoms.hpp"

#include <array>
#include <string>
#include <utility>

namespace velmo::gtk {

X11Atoms internAtoms(Display* display) {
    X11Atoms atoms;
    // The table keeps only this string's c_str(), so it has to live unchanged until the names are
    // interned. Default screen 0 gives _NET_WM_CM_S0.
    const std::string compositingManager = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    // Raise the size with each new row: too small fails to compile, too large leaves null names at
    // the end.
    const std::array<std::pair<const char*, Atom*>, 20> named{{
        {"WM_STATE", &atoms.wmState},
        {"_NET_CLIENT_LIST_STACKING", &atoms.clientListStacking},
        {"_NET_CURRENT_DESKTOP", &atoms.currentDesktop},
        {"_NET_WORKAREA", &atoms.workArea},
        {"_NET_SUPPORTED", &atoms.supported},
        {"_NET_SUPPORTING_WM_CHECK", &atoms.supportingWmCheck},
        {"_NET_WM_NAME", &atoms.wmName},
        {"UTF8_STRING", &atoms.utf8String},
        {"_NET_RESTACK_WINDOW", &atoms.restackWindow},
        {"_NET_WM_STATE", &atoms.netWmState},
        {"_NET_WM_STATE_HIDDEN", &atoms.stateHidden},
        {"_NET_WM_STATE_MAXIMIZED_VERT", &atoms.stateMaximizedVert},
        {"_NET_WM_STATE_MAXIMIZED_HORZ", &atoms.stateMaximizedHorz},
        {"_NET_WM_DESKTOP", &atoms.wmDesktop},
        {"_NET_FRAME_EXTENTS", &atoms.frameExtents},
        {"_NET_WM_OPAQUE_REGION", &atoms.opaqueRegion},
        {"_NET_WM_WINDOW_TYPE", &atoms.windowType},
        {"_NET_WM_WINDOW_TYPE_DESKTOP", &atoms.windowTypeDesktop},
        {"_NET_WM_BYPASS_COMPOSITOR", &atoms.bypassCompositor},
        {compositingManager.c_str(), &atoms.compositingManager},
    }};
    std::array<char*, named.size()> names{};
    for (std::size_t index = 0; index < named.size(); ++index) names[index] = const_cast<char*>(named[index].first);
    std::array<Atom, named.size()> interned{};
    // False creates atoms that do not exist yet, so a name first used by a program started later
    // still matches.
    XInternAtoms(display, names.data(), int(names.size()), False, interned.data());
    for (std::size_t index = 0; index < named.size(); ++index) *named[index].second = interned[index];
    return atoms;
}

} // namespace velmo::gtk
