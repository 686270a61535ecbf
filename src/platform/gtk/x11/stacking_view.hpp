#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/gtk/window/other_windows.hpp"

namespace velmo::gtk {

// What the window manager and the compositor say of one window in front of the wallpaper.
struct WindowInFront {
    platform::Rect area;                // on the root window, frame included
    bool maximisedBothWays = false;     // _NET_WM_STATE_MAXIMIZED_VERT and _HORZ
    bool seeThrough = false;            // drawn with an alpha channel under a compositing manager
    std::vector<platform::Rect> opaque; // where a see-through window says it is opaque, on the root window
};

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

// The window as other windows in front of the wallpaper at `wallpaper`, all on the shown desktop.
// A maximised window, or one that fills the work area, hides its whole screen: the strips beside it
// belong to panels that are not always X windows (Cinnamon's and GNOME's are drawn by the compositor).
// Its screen is the one its centre lies on, as a maximised window's frame may reach over the edge of
// the next screen. The work area is one for all screens, so it hides a screen only through a window
// that fills all of it. A see-through window is one window for each part it declares opaque, so a
// transparent icon host lets the scene show behind its icons.
std::vector<OtherWindow> otherWindowsOf(const WindowInFront& window, platform::Rect wallpaper,
                                        std::optional<platform::Rect> workArea);

// The windows in front of the view's window, as the other windows that may hide its screen.
OtherWindows otherWindowsOf(const StackingView& view);
// One of them alone: a desktop window that hides the screen by itself.
OtherWindows otherWindowsOf(const StackingView& view, const StackedWindow& alone);

} // namespace velmo::gtk
