#pragma once

#include <functional>

#include "platform/geometry.hpp"

namespace velmo::gtk {

// What the desktop itself says hides the wallpaper, beside what the window server shows: windows
// that are not the window server's own (a Wayland compositor's native windows under XWayland) and
// the lock screen. Observers hear of every change that may alter an answer.
class DesktopCoverage {
public:
    virtual ~DesktopCoverage() = default;

    // Whether the desktop says that `area` (in the screens' layout) is hidden.
    virtual bool covers(platform::Rect area) const = 0;
    // Whether the desktop shows the wallpaper at `area` whatever the window server's windows cover (as
    // GNOME's overview shows it behind its workspaces).
    virtual bool reveals(platform::Rect area) const = 0;
    // One function per observer; an empty function stops observing.
    virtual void observe(const void* observer, std::function<void()> changed) = 0;
};

} // namespace velmo::gtk
