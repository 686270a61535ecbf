/*
 * Serves the application's bus name and prints a line for each callback that the service makes,
 * while the command loop keeps the process running.
 */
#include <cstring>

#include "platform/gtk/activation/application_service.hpp"
#include "probes/probe_console.hpp"
#include "probes/probe_modes.hpp"

namespace velmo::probe {

int runApplication(int argc, char** argv) {
    // The flag counts only as the first argument.
    const bool startedByBus = argc >= 1 && std::strcmp(argv[0], "--bus-activated") == 0;
    const gtk::SessionBusConnection bus;
    gtk::ApplicationService service(
        bus, "app.velmo.wallpaper",
        {[] { say("activated"); },
         [](std::string_view action, const std::optional<std::string>& parameter) {
             // Accepts "pause" without a parameter alone; false tells the service that any other
             // request was not taken.
             if (action != "pause" || parameter) return false;
             say("action pause");
             return true;
         },
         [](bool held) { say(held ? "held by another user" : "not held by another user"); }},
        [](std::string_view line) { say("log " + std::string(line)); }, startedByBus);
    serveCommands([](const std::string& command) { say("unknown " + command); });
    return 0;
}

} // namespace velmo::probe
