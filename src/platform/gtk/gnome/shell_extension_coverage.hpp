#pragma once

#include <vector>

#include "platform/gtk/bus/bus_proxy.hpp"
#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/gtk/window/coverage.hpp"

namespace velmo::gtk {

// The rectangles of a list of monitors (a(iiii): x, y, width, height); none for any other type.
std::vector<platform::Rect> monitorRects(GVariant* value);

// The monitors that a fullscreen or maximised window, or the lock screen, hides, as Velmo's GNOME
// Shell extension tells them: the CoveredMonitors property of /app/velmo/wallpaper/Shell
// (app.velmo.wallpaper.Shell), and beside it RevealedMonitors, those on which the overview shows the
// wallpaper behind its workspaces, whatever windows stand in front of it. Each covered monitor stands in
// the list of other windows as one shown window of its size. It is heard only from the connection that
// owns org.gnome.Shell, the shell itself, and only while that is this user's (BusProxy): another client of
// the session bus exporting the same object is not. A process of this user could stand in for the shell,
// but it could as well change Velmo's settings or its files, so its name is not checked further. Without
// the extension nothing counts as covered, and under GNOME Shell the log says once that coverage by Wayland windows
// cannot be known.
class ShellExtensionCoverage final : public Coverage {
public:
    explicit ShellExtensionCoverage(BackendLog log);

    bool covers(const ScreenPlace& screen) const override;
    bool reveals(const ScreenPlace& screen) const override;

private:
    void changed();

    BackendLog log_;
    OtherWindows covered_;
    std::vector<platform::Rect> revealed_;
    bool toldFound_ = false;
    bool toldMissing_ = false;
    BusProxy extension_;
};

} // namespace velmo::gtk
