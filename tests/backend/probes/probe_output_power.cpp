#include <glib-unix.h>
#include <wayland-client.h>

#include <cstring>
#include <optional>
#include <string>

#include "fakes/first_output.hpp"
#include "platform/gtk/kde/kwin_dpms_monitor.hpp"
#include "platform/gtk/wayland/compositor_globals.hpp"
#include "platform/gtk/wayland/output_power_monitor.hpp"
#include "probes/probe_console.hpp"
#include "probes/probe_modes.hpp"

namespace velmo::probe {

using gtk::testing::firstOutput;

int runOutputPower(int, char**) {
    // Not through GTK: the fake compositor offers nothing that GDK needs. The monitor is the one the
    // compositor's protocol calls for, as for the wallpaper: wlroots' power control, else kwin's DPMS.
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return 2;
    gtk::CompositorGlobals globals(display);
    wl_output* output = firstOutput(display);
    if (!(globals.outputPowerManager() || globals.kwinDpmsManager()) || !output) {
        say("not watching");
        serveCommands([](const std::string& command) { say("unknown " + command); });
        return 0;
    }
    g_unix_fd_add(
        wl_display_get_fd(display), G_IO_IN,
        [](int, GIOCondition, gpointer connection) {
            return gboolean(wl_display_dispatch(static_cast<wl_display*>(connection)) >= 0);
        },
        display);
    // GDK flushes the requests its clients make at each turn of the loop; here a timer does.
    g_timeout_add(
        20,
        [](gpointer connection) {
            wl_display_flush(static_cast<wl_display*>(connection));
            return gboolean(G_SOURCE_CONTINUE);
        },
        display);
    gtk::DisplaysAsleep displaysAsleep(
        [](platform::SystemEvent event) { say("posted " + std::string(platform::systemEventName(event))); },
        [](std::string_view line) { say(line); });
    const auto cannotTell = [] { say("cannot tell"); };
    std::optional<gtk::OutputPowerMonitor> wlroots;
    std::optional<gtk::KwinDpmsMonitor> kwin;
    if (globals.outputPowerManager())
        wlroots.emplace(
            globals.outputPowerManager(), [output] { return output; }, displaysAsleep.source("output power"),
            cannotTell);
    else kwin.emplace(globals.kwinDpmsManager(), output, displaysAsleep.source("output power"), cannotTell);
    // As the wallpaper does: a withdrawn manager's monitor goes first.
    globals.onRemoved([&wlroots, &kwin](gtk::CompositorGlobals::Global) {
        wlroots.reset();
        kwin.reset();
        say("let go");
    });
    say("watching");
    serveCommands([](const std::string& command) { say("unknown " + command); });
    return 0;
}

} // namespace velmo::probe
