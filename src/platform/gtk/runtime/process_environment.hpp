#pragma once

#include <filesystem>
#include <string>

namespace velmo::gtk {

// The variable that the login entry sets on the launches it starts.
inline constexpr const char* launchedAtLoginVariable = "VELMO_LAUNCHED_AT_LOGIN";

// What the process takes from its environment. GLib's setenv and unsetenv are not safe once another
// thread runs, and GTK, GDBus and WebKit start threads of their own, so every read and every change
// is made once, at the top of main, before any of them starts; the rest of the program reads these
// values and never the environment. An unset variable reads as empty.
struct ProcessEnvironment {
    bool launchedAtLogin = false; // VELMO_LAUNCHED_AT_LOGIN=1
    std::string waylandDisplay;   // WAYLAND_DISPLAY
    std::string x11Display;       // DISPLAY
    std::string sessionId;        // XDG_SESSION_ID: logind's session, when the login manager named it
    std::string sysfsRoot;        // VELMO_SYSFS_ROOT: a folder read in place of /sys (the tests' machine)
    std::string startupId;        // DESKTOP_STARTUP_ID: the launcher's startup notification, for GDK
    // The user's own choices for the web process's rendering, which Velmo then leaves alone.
    std::string rasterizerThreads; // LP_NUM_THREADS
    std::string compositingMode;   // WEBKIT_DISABLE_COMPOSITING_MODE
    std::string swaySocket;        // SWAYSOCK: sway's IPC socket, when the compositor is sway
    // The user's folders, each from its XDG variable when that is absolute, else the standard place
    // in the home folder.
    std::filesystem::path configHome; // XDG_CONFIG_HOME, ~/.config
    std::filesystem::path stateHome;  // XDG_STATE_HOME, ~/.local/state
    std::filesystem::path cacheHome;  // XDG_CACHE_HOME, ~/.cache
};

// Reads the environment, and removes from it what no child may inherit: the login marker (the web
// process is not launched at login), GDK_BACKEND (the session is decided once, for the process and
// the web processes it starts) and DESKTOP_STARTUP_ID (which GDK would otherwise remove itself while
// it opens the display, with threads running; it is handed to GDK directly). Call once, first thing
// in main.
ProcessEnvironment takeProcessEnvironment();

// Sets a variable for the processes started later (the web process), keeping a value the user set.
// Only before any thread has started, as takeProcessEnvironment.
void setForChildren(const char* name, const std::string& value);

} // namespace velmo::gtk
