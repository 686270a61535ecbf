#pragma once

#include <optional>
#include <string>

namespace velmo::gtk {

// How the wallpaper stays beneath every other window on X11.
enum class StackingWay {
    // A desktop-type, keep-below window that the window manager keeps at the bottom, and that Velmo
    // moves beneath the icon hosts' own desktop windows.
    desktopWindow,
    // An override-redirect window that Velmo itself lowers to the bottom of the X server's stacking order
    // whenever it changes, for managers that float or tile desktop windows (i3, xmonad), that ignore
    // restacking requests for them (xfwm4), or when no window manager speaks EWMH.
    bottomOfStack,
};

// From the window manager's name for itself (_NET_SUPPORTING_WM_CHECK); none without one.
StackingWay stackingWayFor(const std::optional<std::string>& windowManager);

// The log line that says which way was taken, and why.
std::string describeStackingWay(StackingWay way, const std::optional<std::string>& windowManager);

} // namespace velmo::gtk
