/*
 * Runs the monitors of power, sleep, session and screens side by side and prints each event they
 * post. Power readings come from a folder given as argument, so a test can supply its own files.
 * Events arrive by themselves through the shared poster, while commands ask for the current state
 * of the power and coverage services.
 */
#include <gtk/gtk.h>

#include <cstdio>

#include "platform/gtk/gnome/mutter_power_save.hpp"
#include "platform/gtk/gnome/shell_extension_coverage.hpp"
#include "platform/gtk/power/power_conditions.hpp"
#include "platform/gtk/power/power_source_monitor.hpp"
#include "platform/gtk/runtime/process_environment.hpp"
#include "platform/gtk/system_events/displays_asleep.hpp"
#include "platform/gtk/system_events/screen_saver_service.hpp"
#include "platform/gtk/system_events/session_monitor.hpp"
#include "platform/gtk/system_events/sleep_monitor.hpp"
#include "platform/gtk/x11/screen_saver_monitor.hpp"
#include "probes/probe_console.hpp"
#include "probes/probe_modes.hpp"

namespace velmo::probe {
namespace {

// The switch has no default, so a compiler can warn when an enumerator is added; unknown leaves
// the switch for the shared return.
const char* batteryAnswer(platform::OnBattery onBattery) {
    switch (onBattery) {
    case platform::OnBattery::yes:
        return "on battery";
    case platform::OnBattery::no:
        return "on mains";
    case platform::OnBattery::unknown:
        break;
    }
    return "unknown";
}

// "covers X Y W H" or "reveals X Y W H": the rectangle asked about.
platform::Rect rectangle(const std::string& command) {
    double x = 0, y = 0, width = 0, height = 0;
    // The pattern skips the verb without storing it: "covers 0 30 1280 690" gives origin 0, 30 and
    // size 1280 by 690. Numbers that are missing stay 0.
    std::sscanf(command.c_str(), "%*s %lf %lf %lf %lf", &x, &y, &width, &height);
    return {{x, y}, {width, height}};
}

} // namespace

int runSystem(int argc, char** argv) {
    if (argc < 1) return 2;
    const std::filesystem::path sysfsRoot = argv[0];
    const gtk::ProcessEnvironment environment = gtk::takeProcessEnvironment();
    // The screens are watched only when there is a display to watch.
    const bool withDisplay = gtk_init_check(nullptr, nullptr);
    const gtk::SystemEventPoster post = [](platform::SystemEvent event) {
        say("posted " + std::string(platform::systemEventName(event)));
    };

    // Both read below the same root, so one change of the test's files can concern either.
    gtk::PowerSourceMonitor powerSources(post, sysfsRoot);
    gtk::SystemPowerConditions conditions(post, sysfsRoot);
    gtk::SleepMonitor sleep(post);
    gtk::SessionMonitor session(post, environment.sessionId);
    // Four monitors below report to this one object, each through a source with its own name. It
    // is declared before them and so outlives them all.
    gtk::DisplaysAsleep displaysAsleep(post, [](std::string_view line) { say("log " + std::string(line)); });
    const gtk::MutterPowerSaveMonitor mutter(displaysAsleep.source("mutter"));
    const gtk::ScreenSaverServiceMonitor gnomeScreenSaver(gtk::gnomeScreenSaver,
                                                          displaysAsleep.source("gnome screen saver"));
    const gtk::ScreenSaverServiceMonitor freedesktopScreenSaver(gtk::freedesktopScreenSaver,
                                                                displaysAsleep.source("freedesktop screen saver"));
    gtk::ShellExtensionCoverage shellCoverage([](std::string_view line) { say("log " + std::string(line)); });
    // Held in a variable to last until the function returns, not just for this statement.
    const auto observation = shellCoverage.observe([] { say("coverage changed"); });
    // A pointer, as this monitor exists only when GTK found a display; otherwise it stays null and
    // nothing uses it.
    std::unique_ptr<gtk::ScreenSaverMonitor> screens;
    if (withDisplay) screens = std::make_unique<gtk::ScreenSaverMonitor>(displaysAsleep.source("x screen saver"));

    // Answers are worked out when the command arrives. "covers" and "reveals" are matched with
    // their trailing space, so either word alone is reported as unknown.
    serveCommands([&](const std::string& command) {
        if (command == "power") say(std::string("power ") + batteryAnswer(powerSources.onBattery()));
        else if (command == "lowpower") say(conditions.isLowPowerModeEnabled() ? "lowpower on" : "lowpower off");
        else if (command == "thermal") say("thermal " + std::to_string(conditions.thermalState()));
        else if (command.starts_with("covers "))
            say(shellCoverage.covers({nullptr, rectangle(command)}) ? "covers yes" : "covers no");
        else if (command.starts_with("reveals "))
            say(shellCoverage.reveals({nullptr, rectangle(command)}) ? "reveals yes" : "reveals no");
        else say("unknown " + command);
    });
    return 0;
}

} // namespace velmo::probe
