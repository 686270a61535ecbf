#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/gtk/window/occlusion_geometry.hpp"

namespace velmo::gtk {

// A client window in front of another one: its id and what is known of how it covers.
struct StackedWindow {
    ::Window id = None;
    WindowInFront facts;
};

// What the stacking order says about the windows in front of one window.
struct StackingView {
    platform::Rect self;                    // the window's own area on the root window
    bool selfHidden = false;                // minimised or otherwise hidden by the window manager
    std::vector<StackedWindow> inFront;     // viewable, not hidden, on the current desktop
    std::optional<platform::Rect> workArea; // of the current desktop, when the window manager gives one
};

// From the window manager's stacking list. None when there is no list (no window manager) or the
// window is not in it yet.
std::optional<StackingView> readStacking(Display* display, ::Window self);

// From the X server's own stacking order of the root's children, for a window the window manager does
// not manage (override-redirect): every managed client framed above it is in front. None when the
// window is not a child of the root.
std::optional<StackingView> readTreeStacking(Display* display, ::Window self);

// Asks the root window for its property changes (the stacking list, the active window) and the
// structure changes of its children (maps, unmaps, restacks), which the event filters read.
void watchRootWindow();

// Asks for the property and structure changes of every client in the stacking list, so that moves,
// resizes and state changes of windows in front reach the event filter. The process's own windows
// are left alone: selecting input on them would replace the toolkit's own event mask.
void watchStackedClients(Display* display, const std::function<bool(::Window)>& isOwnWindow);

// Whether the window's type is _NET_WM_WINDOW_TYPE_DESKTOP, as an icon host's window is.
bool isDesktopType(Display* display, ::Window window);

// The program that made the window, by the class part of its WM_CLASS (else its instance part).
std::string programOf(Display* display, ::Window window);

// The lowest desktop-type window of another program in the stacking list, when it lies beneath `self`:
// the sibling that `self` must go under to be beneath every icon host. None when it already is. The
// process's own windows (the wallpapers of other screens) are no icon hosts.
std::optional<::Window> lowestDesktopWindowBeneath(Display* display, ::Window self,
                                                   const std::function<bool(::Window)>& isOwnWindow);

// Asks the window manager to put `self` directly beneath `sibling`: with _NET_RESTACK_WINDOW where the
// manager supports it, else by lowering it to the bottom of its layer, which managers such as marco honour.
void restackBelow(Display* display, ::Window self, ::Window sibling);

// Whether a viewable child of the root other than the process's own windows (the wallpapers of other
// screens) lies beneath `self`, itself a child of the root.
bool hasViewableWindowBeneath(Display* display, ::Window self, const std::function<bool(::Window)>& isOwnWindow);

// Asks compositing managers never to take the window out of compositing (_NET_WM_BYPASS_COMPOSITOR 2):
// one that paints a screen-sized window straight to the screen while it is on top (xfwm4 does so with
// override-redirect windows) would go on showing it there once it is lowered again.
void keepComposited(Display* display, ::Window window);

// The running window manager as it names itself (_NET_SUPPORTING_WM_CHECK's _NET_WM_NAME); none
// without an EWMH window manager.
std::optional<std::string> windowManagerName(Display* display);

} // namespace velmo::gtk
