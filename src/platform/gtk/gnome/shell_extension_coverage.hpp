#pragma once

#include <map>
#include <vector>

#include "platform/gtk/bus/bus_proxy.hpp"
#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/gtk/window/desktop_coverage.hpp"

namespace velmo::gtk {

// The rectangles of a list of monitors (a(iiii): x, y, width, height); none for any other type.
std::vector<platform::Rect> monitorRects(GVariant* value);

// The monitors that a fullscreen or maximised window, or the lock screen, hides, as Velmo's GNOME
// Shell extension tells them: the CoveredMonitors property of /app/velmo/wallpaper/Shell
// (app.velmo.wallpaper.Shell), and beside it RevealedMonitors, those on which the overview shows the
// wallpaper behind its workspaces, whatever windows stand in front of it. It is heard only from the connection that
// owns org.gnome.Shell, the shell itself: another client of the session bus exporting the same object is not. Without
// the extension nothing counts as covered, and under GNOME Shell the log says once that coverage by Wayland windows
// cannot be known.
class ShellExtensionCoverage final : public DesktopCoverage {
public:
    explicit ShellExtensionCoverage(BackendLog log);

    bool covers(platform::Rect area) const override;
    bool reveals(platform::Rect area) const override;
    void observe(const void* observer, std::function<void()> changed) override;

private:
    void changed();

    BackendLog log_;
    std::vector<platform::Rect> covered_;
    std::vector<platform::Rect> revealed_;
    bool toldFound_ = false;
    bool toldMissing_ = false;
    std::map<const void*, std::function<void()>> observers_;
    BusProxy extension_;
};

} // namespace velmo::gtk
