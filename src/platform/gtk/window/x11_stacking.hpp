#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/geometry.hpp"

namespace velmo::gtk {

// What the window manager's stacking list says about the windows in front of one client window.
struct StackingView {
    platform::Rect self;                 // the client's own area on the root window
    bool selfHidden = false;             // minimised or otherwise hidden by the window manager
    std::vector<platform::Rect> inFront; // viewable, not hidden, on the current desktop, frames included
};

// None when there is no stacking list (no window manager) or the window is not in it yet.
std::optional<StackingView> readStacking(Display* display, ::Window self);

// Asks for the property and structure changes of every client in the stacking list, so that moves,
// resizes and state changes of windows in front reach the event filter. The process's own windows
// are left alone: selecting input on them would replace the toolkit's own event mask.
void watchStackedClients(Display* display, const std::function<bool(::Window)>& isOwnWindow);

} // namespace velmo::gtk
