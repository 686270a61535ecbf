/*
 * Follows whether plasmashell owns its bus name and tells observers when that changes.
 */
#include "platform/gtk/kde/plasma_desktop.hpp"

namespace velmo::gtk {

// Only its name is watched: the shell's object is never called.
PlasmaDesktop::PlasmaDesktop(BackendLog log)
    : log_(std::move(log)),
      shell_(G_BUS_TYPE_SESSION, {"org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell"},
             {.ownerChanged = [this](bool owned) { setRunning(owned); }, .log = log_}, BusProxy::Properties::ignored) {}

void PlasmaDesktop::setRunning(bool running) {
    // The first answer always passes, even "not running", which equals the initial running_:
    // observers must learn that the question is settled. Later repeats are dropped.
    if (answered_ && running == running_) return;
    answered_ = true;
    running_ = running;
    if (running_ && !told_) {
        told_ = true;
        log_("covered by Plasma's desktop (plasmashell), which kwin shows opaque in the wallpaper's layer: the "
             "wallpaper stays out of sight beneath its icons while plasmashell runs, and shows with Show Wallpaper");
    }
    // Both fields are set by now, so observers read the new state.
    tellObservers();
}

} // namespace velmo::gtk
