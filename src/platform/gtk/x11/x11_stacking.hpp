#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.hpp"

namespace velmo::gtk {

// A client window in front of another one: its id and its area on the root window, frame included.
struct StackedWindow {
    ::Window id = None;
    platform::Rect area;
};

// What the window manager's stacking list says about the windows in front of one client window.
struct StackingView {
    platform::Rect self;                // the client's own area on the root window
    bool selfHidden = false;            // minimised or otherwise hidden by the window manager
    std::vector<StackedWindow> inFront; // viewable, not hidden, on the current desktop
};

// None when there is no stacking list (no window manager) or the window is not in it yet.
std::optional<StackingView> readStacking(Display* display, ::Window self);

// Asks for the property and structure changes of every client in the stacking list, so that moves,
// resizes and state changes of windows in front reach the event filter. The process's own windows
// are left alone: selecting input on them would replace the toolkit's own event mask.
void watchStackedClients(Display* display, const std::function<bool(::Window)>& isOwnWindow);

// Whether the window's type is _NET_WM_WINDOW_TYPE_DESKTOP, as an icon host's window is.
bool isDesktopType(Display* display, ::Window window);

// The program that made the window, by the class part of its WM_CLASS (else its instance part).
std::string programOf(Display* display, ::Window window);

// The lowest desktop-type window other than `self` in the stacking list, when it lies beneath `self`:
// the sibling that `self` must go under to be beneath every icon host. None when it already is.
std::optional<::Window> lowestDesktopWindowBeneath(Display* display, ::Window self);

// Asks the window manager to put `self` directly beneath `sibling` (_NET_RESTACK_WINDOW).
void restackBelow(Display* display, ::Window self, ::Window sibling);

} // namespace velmo::gtk
