#pragma once

#include <optional>
#include <vector>

// With the rectangle arithmetic that adds up what coverOf returns.
#include "platform/rect_arithmetic.hpp"

namespace velmo::gtk {

// What the window manager and the compositor say of one window in front of the wallpaper.
struct WindowInFront {
    platform::Rect area;                // on the root window, frame included
    bool maximisedBothWays = false;     // _NET_WM_STATE_MAXIMIZED_VERT and _HORZ
    bool seeThrough = false;            // drawn with an alpha channel under a compositing manager
    std::vector<platform::Rect> opaque; // where a see-through window says it is opaque, on the root window
};

// The parts of the wallpaper's area that the window hides. A maximised window, or one that fills the
// work area, hides its whole screen: the strips beside it belong to panels that are not always X
// windows (Cinnamon's and GNOME's are drawn by the compositor). A see-through window hides only what
// it declares opaque, so a transparent icon host lets the scene show behind its icons.
std::vector<platform::Rect> coverOf(const WindowInFront& window, platform::Rect wallpaper,
                                    std::optional<platform::Rect> workArea);

} // namespace velmo::gtk
