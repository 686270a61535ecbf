#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/gtk/x11/display_snapshot.hpp"
#include "platform/gtk/x11/stacking_view.hpp"

namespace velmo::gtk {

// The process's own windows (the wallpapers of other screens), which are neither icon hosts nor
// windows in front of the wallpaper.
using OwnWindowTest = std::function<bool(::Window)>;

// From the window manager's stacking list. None when there is no list (no window manager) or the
// window is not in it yet.
std::optional<StackingView> readStacking(DisplaySnapshot& display, ::Window self);

// From the X server's own stacking order of the root's children, for a window the window manager does
// not manage (override-redirect): every managed client framed above it is in front. None when the
// window is not a child of the root.
std::optional<StackingView> readTreeStacking(DisplaySnapshot& display, ::Window self);

// The lowest desktop-type window of another program in the stacking list, when it lies beneath `self`:
// the sibling that `self` must go under to be beneath every icon host. None when it already is.
std::optional<::Window> lowestDesktopWindowBeneath(DisplaySnapshot& display, ::Window self,
                                                   const OwnWindowTest& isOwnWindow);

// Whether a viewable child of the root other than the process's own windows lies beneath `self`,
// itself a child of the root.
bool hasViewableWindowBeneath(DisplaySnapshot& display, ::Window self, const OwnWindowTest& isOwnWindow);

// The running window manager as it names itself (_NET_SUPPORTING_WM_CHECK's _NET_WM_NAME); none
// without an EWMH window manager.
std::optional<std::string> windowManagerName(WindowReader& reader, const X11Atoms& atoms, ::Window root);

} // namespace velmo::gtk
