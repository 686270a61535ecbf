#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/gtk/kde/kwin_dpms_monitor.hpp"
#include "platform/gtk/kde/plasma_desktop.hpp"
#include "platform/gtk/kde/plasma_window_list.hpp"
#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/gtk/wayland/compositor_globals.hpp"
#include "platform/gtk/wayland/idle_monitor.hpp"
#include "platform/gtk/wayland/output_power_monitor.hpp"
#include "platform/gtk/wayland/sway_ipc.hpp"
#include "platform/gtk/wayland/toplevel_list.hpp"
#include "platform/window.hpp"

namespace velmo::gtk {

// What the backend keeps of a Wayland session with layer-shell: the compositor's extra globals, what
// tells coverage by other windows (sway's own tree where SWAYSOCK names its IPC socket, else the list
// of other clients' toplevels), whether Plasma's desktop runs in the wallpaper's layer, and screens off
// (the power mode of the wallpaper's output where the compositor tells it, wlroots' or kwin's, else the
// seat idle for ten minutes). It says once in the log where screens off comes from and what the
// compositor leaves unknown. A global the compositor withdraws is let go with all that was made of it:
// coverage then counts nothing as covered, and screens off falls back on the idle seat, else is unknown.
class WaylandDesktop {
public:
    // `layerNamespace` names the wallpaper's surface for the compositor (the bundle identifier).
    // swaySocket: sway's IPC socket, empty when the compositor is not sway.
    WaylandDesktop(std::string layerNamespace, const std::string& swaySocket, DisplaysAsleep& displaysAsleep,
                   const BackendLog& log);

    std::unique_ptr<platform::Window> makeWindow(platform::Rect contentRect, std::uint64_t styleMask,
                                                 const platform::WindowRole& role);
    // Whether a wallpaper plays, for the output's power mode to be asked only while it can matter.
    void setWallpaperPlaying(bool playing);

private:
    void watchIdleSeat(DisplaysAsleep& displaysAsleep, const BackendLog& log);
    void letGo(CompositorGlobals::Global global, DisplaysAsleep& displaysAsleep, const BackendLog& log);

    std::string layerNamespace_;
    CompositorGlobals globals_;
    std::optional<OutputPowerMonitor> outputPower_;
    std::optional<KwinDpmsMonitor> kwinDpms_;
    std::optional<IdleMonitor> idle_;
    // Where coverage comes from: sway's tree, else the toplevel list, else kwin's window list.
    std::unique_ptr<SwayTreeWatch> swayTree_;
    std::optional<ToplevelList> toplevels_;
    std::optional<PlasmaWindowList> plasmaWindows_;
    Coverage* coverage_ = nullptr;
    PlasmaDesktop plasmaDesktop_;
};

} // namespace velmo::gtk
