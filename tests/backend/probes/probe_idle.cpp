/*
 * Watches the idleness of the default Wayland seat and prints the display events that follow from
 * it. The monitor reports to a source of DisplaysAsleep, whose poster writes the lines while the
 * command loop runs.
 */
#include <gdk/gdkwayland.h>
#include <gtk/gtk.h>

#include <string>

#include "platform/gtk/system_events/displays_asleep.hpp"
#include "platform/gtk/wayland/compositor_globals.hpp"
#include "platform/gtk/wayland/idle_monitor.hpp"
#include "probes/probe_console.hpp"
#include "probes/probe_modes.hpp"

namespace velmo::probe {

int runIdle(int argc, char** argv) {
    // Status 2 covers a missing timeout, no display and, below, a display that is not Wayland.
    if (argc < 1 || !gtk_init_check(nullptr, nullptr)) return 2;
    GdkDisplay* display = gdk_display_get_default();
    if (!GDK_IS_WAYLAND_DISPLAY(display)) return 2;
    const gtk::CompositorGlobals globals(gdk_wayland_display_get_wl_display(display));
    gtk::DisplaysAsleep displaysAsleep(
        [](platform::SystemEvent event) { say("posted " + std::string(platform::systemEventName(event))); },
        [](std::string_view) {});
    // The first argument is the idle time in milliseconds: "500" asks for half a second. Declared
    // after displaysAsleep, the monitor is destroyed before what it reports to.
    const gtk::IdleMonitor idle(globals, gdk_wayland_seat_get_wl_seat(gdk_display_get_default_seat(display)),
                                std::chrono::milliseconds(std::stoi(argv[0])), displaysAsleep.source("idle seat"));
    say(idle.watching() ? "watching" : "not watching");
    serveCommands([](const std::string& command) { say("unknown " + command); });
    return 0;
}

} // namespace velmo::probe
