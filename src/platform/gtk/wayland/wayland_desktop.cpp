/*
 * Picks, once at construction, where this session learns of coverage and of sleeping screens, and
 * hands the coverage source to each window it makes. Coverage comes from the first source
 * available, and `coverage_` points into the member that holds it, or stays null. Screens off
 * comes from an output power protocol, with the idle seat as the fallback. When the compositor
 * withdraws a global, `letGo` detaches what was built on it and starts the fallback where there is
 * one.
 */
#include "platform/gtk/wayland/wayland_desktop.hpp"

#include <gdk/gdkwayland.h>

#include "platform/gtk/wayland/layer_shell_window.hpp"

namespace velmo::gtk {
namespace {

// The X server's default screen-saver time: nobody has touched the seat for this long.
constexpr std::chrono::minutes screensOffAfter{10};

wl_display* gdkWaylandDisplay() { return gdk_wayland_display_get_wl_display(gdk_display_get_default()); }

// The output of the first screen, where the wallpaper is: the primary monitor, else the first one.
wl_output* firstScreenOutput() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // GDK may name no primary monitor on Wayland, and with no monitor at all the result is null,
    // which callers must allow for.
    if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    return monitor ? gdk_wayland_monitor_get_wl_output(monitor) : nullptr;
}

wl_seat* gdkWaylandSeat() {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    return seat ? gdk_wayland_seat_get_wl_seat(seat) : nullptr;
}

} // namespace

// `globals_` is built in the initialiser list because the body asks it for managers. The kwin
// monitor needs an output right away, so without a monitor the choice falls to the idle seat,
// while the wlroots one is given the function to look the output up itself.
WaylandDesktop::WaylandDesktop(std::string layerNamespace, const std::string& swaySocket,
                               DisplaysAsleep& displaysAsleep, const BackendLog& log)
    : layerNamespace_(std::move(layerNamespace)), globals_(gdkWaylandDisplay()), plasmaDesktop_(log) {
    // sway's tree knows tiled windows, which its toplevel list reports as neither maximised nor fullscreen.
    if (!swaySocket.empty()) swayTree_ = SwayTreeWatch::connect(swaySocket);
    // A socket that can't be connected leaves `swayTree_` null, and the choice goes on to the
    // toplevel list as if no socket had been named.
    if (swayTree_) coverage_ = swayTree_.get();
    else if (auto* manager = globals_.toplevelManager()) coverage_ = &toplevels_.emplace(manager);
    else if (auto* management = globals_.plasmaWindowManagement()) coverage_ = &plasmaWindows_.emplace(management);
    else
        log("coverage by other windows cannot be known here: the compositor lists no windows to Velmo "
            "(zwlr_foreign_toplevel_manager_v1; kwin gives org_kde_plasma_window_management only to a program "
            "whose launcher entry names it in X-KDE-Wayland-Interfaces and starts that very executable, as "
            "Velmo's installed entry does), so the wallpaper counts as visible");
    // The seat's idleness only guesses at screens off, so it is watched only where the compositor
    // does not tell.
    if (auto* manager = globals_.outputPowerManager())
        outputPower_.emplace(
            manager, firstScreenOutput,
            displaysAsleep.source("the power mode of the wallpaper's output (zwlr_output_power_manager_v1)"),
            [this, &displaysAsleep, log] { watchIdleSeat(displaysAsleep, log); });
    else if (auto* kwinManager = globals_.kwinDpmsManager(); kwinManager && firstScreenOutput())
        kwinDpms_.emplace(kwinManager, firstScreenOutput(),
                          displaysAsleep.source("kwin's DPMS mode of the wallpaper's output (org_kde_kwin_dpms)"),
                          [this, &displaysAsleep, log] { watchIdleSeat(displaysAsleep, log); });
    else watchIdleSeat(displaysAsleep, log);
    // Registered last, when the sources it may have to let go are in place. The callback holds
    // `displaysAsleep` by reference, so that must outlive this object, whereas `log` is copied.
    globals_.onRemoved(
        [this, &displaysAsleep, log](CompositorGlobals::Global global) { letGo(global, displaysAsleep, log); });
}

void WaylandDesktop::letGo(CompositorGlobals::Global global, DisplaysAsleep& displaysAsleep, const BackendLog& log) {
    using Global = CompositorGlobals::Global;
    switch (global) {
    case Global::toplevelManager:
        // The list is emptied but not destroyed: `coverage_` and the windows made with it were
        // given its address, so a reset would leave them a dangling pointer.
        if (toplevels_) toplevels_->forgetManager();
        break;
    case Global::plasmaWindowManagement:
        if (plasmaWindows_) plasmaWindows_->forgetManagement();
        break;
    case Global::outputPowerManager:
        if (outputPower_) {
            // Nothing else here keeps a pointer to the monitor, so it can be destroyed outright,
            // unlike the coverage lists.
            outputPower_.reset();
            // The monitor may already have called its fallback and started the idle watch;
            // starting it again would replace the running one and begin its ten minutes anew.
            if (!idle_) watchIdleSeat(displaysAsleep, log);
        }
        break;
    case Global::kwinDpmsManager:
        if (kwinDpms_) {
            kwinDpms_.reset();
            if (!idle_) watchIdleSeat(displaysAsleep, log);
        }
        break;
    case Global::idleNotifier:
    case Global::kdeIdle:
        // There is no further fallback below the idle seat, so nothing takes its place.
        idle_.reset();
        break;
    }
}

// Reaches only the wlroots power monitor; with kwin's DPMS or the idle seat as the source this
// does nothing.
void WaylandDesktop::setWallpaperPlaying(bool playing) {
    if (outputPower_) outputPower_->setWallpaperPlaying(playing);
}

void WaylandDesktop::watchIdleSeat(DisplaysAsleep& displaysAsleep, const BackendLog& log) {
    // `idle_` is filled even when the compositor offers no idle notification. The `!idle_` tests
    // in `letGo` then see it as already tried, and the message below is not logged a second time.
    idle_.emplace(globals_, gdkWaylandSeat(), screensOffAfter,
                  displaysAsleep.source("ten minutes without input on the seat (the compositor's idle notification)"));
    if (!idle_->watching())
        log("screens off cannot be known here: the compositor offers no idle notification "
            "(ext_idle_notifier_v1, org_kde_kwin_idle)");
}

std::unique_ptr<platform::Window> WaylandDesktop::makeWindow(platform::Rect contentRect, std::uint64_t styleMask,
                                                             const platform::WindowRole& role) {
    // `coverage_` is null when no source was found, and the window has to accept that. Both
    // pointers lead to objects this desktop owns.
    return std::make_unique<LayerShellWindow>(contentRect, styleMask, role, layerNamespace_, coverage_,
                                              &plasmaDesktop_);
}

} // namespace velmo::gtk
