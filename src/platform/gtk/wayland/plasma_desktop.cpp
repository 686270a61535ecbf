/*
 * Follows whether plasmashell owns its name on the session bus and passes changes on to observers.
 * Both bus callbacks lead to setRunning, which drops repeats.
 */
#include "platform/gtk/wayland/plasma_desktop.hpp"

namespace velmo::gtk {

PlasmaDesktop::PlasmaDesktop(BackendLog log)
    : log_(std::move(log)), watch_(g_bus_watch_name(G_BUS_TYPE_SESSION, "org.kde.plasmashell",
                                                    G_BUS_NAME_WATCHER_FLAGS_NONE, appeared, vanished, this, nullptr)) {
}

PlasmaDesktop::~PlasmaDesktop() { g_bus_unwatch_name(watch_); }

void PlasmaDesktop::appeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
    static_cast<PlasmaDesktop*>(self)->setRunning(true);
}

void PlasmaDesktop::vanished(GDBusConnection*, const gchar*, gpointer self) {
    static_cast<PlasmaDesktop*>(self)->setRunning(false);
}

void PlasmaDesktop::setRunning(bool running) {
    // The first answer passes even if it equals the stored value, because observers also need to
    // learn that an answer exists.
    if (answered_ && running == running_) return;
    answered_ = true;
    running_ = running;
    // Logged once per object, however often plasmashell restarts.
    if (running_ && !told_) {
        told_ = true;
        log_("covered by Plasma's desktop (plasmashell), which kwin shows opaque in the wallpaper's layer: the "
             "wallpaper stays out of sight beneath its icons while plasmashell runs, and shows with Show Wallpaper");
    }
    tellObservers();
}

} // namespace velmo::gtk
