/*
 * Copies the environment into one plain structure, then removes the variables that must not be
 * inherited. Folder variables go through a check for an absolute path, the others are taken as
 * they stand.
 */
#include "platform/gtk/runtime/process_environment.hpp"

#include <glib.h>

namespace velmo::gtk {
namespace {

std::string variable(const char* name) {
    const char* value = g_getenv(name);
    // Copied at once, since a later change to the environment may invalidate the pointer.
    return value ? value : "";
}

// An XDG base folder: relative values are invalid and ignored, as the base directory rules say.
std::filesystem::path userFolder(const char* name, const char* standard) {
    const std::string value = variable(name);
    // Unset and empty both arrive as "", which is not absolute, so they get the standard folder
    // just as "cfg" does; "/cfg" is kept.
    if (g_path_is_absolute(value.c_str())) return value;
    return std::filesystem::path(g_get_home_dir()) / standard;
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
    environment.swaySocket = variable("SWAYSOCK");
    environment.configHome = userFolder("XDG_CONFIG_HOME", ".config");
    environment.stateHome = userFolder("XDG_STATE_HOME", ".local/state");
    environment.cacheHome = userFolder("XDG_CACHE_HOME", ".cache");
    // Removed only now, as the login marker and the startup id are read above.
    g_unsetenv(launchedAtLoginVariable);
    g_unsetenv("GDK_BACKEND");
    g_unsetenv("DESKTOP_STARTUP_ID");
    return environment;
}

void setForChildren(const char* name, const std::string& value) { g_setenv(name, value.c_str(), FALSE); }

} // namespace velmo::gtk
