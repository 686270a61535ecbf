#include "platform/gtk/activation/application_service.hpp"
#include "probes/probe_console.hpp"
#include "probes/probe_modes.hpp"

namespace velmo::probe {

int runApplication(int, char**) {
    gtk::ApplicationService service("app.velmo.wallpaper", {[] { say("activated"); },
                                                            [](std::string_view action) {
                                                                if (action != "pause") return false;
                                                                say("action pause");
                                                                return true;
                                                            }});
    serveCommands([](const std::string& command) { say("unknown " + command); });
    return 0;
}

} // namespace velmo::probe
