#include <gtk/gtk.h>

#include <cstdio>

#include "app/main.hpp"
#include "platform/gtk/gtk_platform.hpp"
#include "support/log.hpp"

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "velmo: cannot open the display%s%s\n", g_getenv("DISPLAY") ? " " : "",
                     g_getenv("DISPLAY") ? g_getenv("DISPLAY") : "");
        return 1;
    }
    velmo::gtk::GtkPlatform platform;
    auto& ports = platform.ports();
    if (const auto& problem = platform.settingsProblem())
        velmo::log(*problem, ports.bundle, ports.folders, ports.clock);
    return velmo::Main::main(ports);
}
