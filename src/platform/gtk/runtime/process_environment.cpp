#include "platform/gtk/runtime/process_environment.hpp"

#include <glib.h>

namespace velmo::gtk {
namespace {

std::string variable(const char* name) {
    const char* value = g_getenv(name);
    return value ? value : "";
}

} // namespace

ProcessEnvironment takeProcessEnvironment() {
    ProcessEnvironment environment;
    environment.launchedAtLogin = variable(launchedAtLoginVariable) == "1";
    environment.waylandDisplay = variable("WAYLAND_DISPLAY");
    environment.x11Display = variable("DISPLAY");
    environment.sessionId = variable("XDG_SESSION_ID");
    environment.sysfsRoot = variable("VELMO_SYSFS_ROOT");
    environment.startupId = variable("DESKTOP_STARTUP_ID");
    environment.rasterizerThreads = variable("LP_NUM_THREADS");
    environment.compositingMode = variable("WEBKIT_DISABLE_COMPOSITING_MODE");
    g_unsetenv(launchedAtLoginVariable);
    g_unsetenv("GDK_BACKEND");
    g_unsetenv("DESKTOP_STARTUP_ID");
    return environment;
}

void setForChildren(const char* name, const std::string& value) { g_setenv(name, value.c_str(), FALSE); }

} // namespace velmo::gtk
