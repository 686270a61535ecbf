#pragma once

#include "platform/gtk/bus/bus_proxy.hpp"
#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/gtk/window/coverage.hpp"

namespace velmo::gtk {

// Plasma's desktop: plasmashell's view of each screen, with the desktop's icons on Plasma's own
// wallpaper. kwin stacks it in the wallpaper surface's layer and composites it as opaque, whatever its
// wallpaper paints, so nothing beneath it shows through: the wallpaper shown after it would stand in
// front of the icons, the wallpaper shown before it would be hidden. While plasmashell runs it covers
// every place; it is known by its name on the session bus.
class PlasmaDesktop final : public Coverage {
public:
    explicit PlasmaDesktop(BackendLog log);

    // The program as the user is told of it.
    static constexpr const char* program = "plasmashell";

    bool covers(const ScreenPlace&) const override { return running_; }
    // Whether the bus has told yet if plasmashell runs; until then nothing is known either way.
    bool answered() const { return answered_; }

private:
    void setRunning(bool running);

    BackendLog log_;
    bool answered_ = false;
    bool running_ = false;
    bool told_ = false;
    BusProxy shell_;
};

} // namespace velmo::gtk
