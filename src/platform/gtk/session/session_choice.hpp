#pragma once

#include <optional>
#include <string>

#include "platform/gtk/runtime/process_environment.hpp"

namespace velmo::gtk {

// The two kinds of desktop session the backend can put a wallpaper on.
enum class Session { wayland, x11 };

// What the start finds in the environment and, when a Wayland display is named, at its compositor.
struct DisplayFacts {
    std::string waylandDisplay; // empty when none is named
    bool compositorReached = false;
    bool layerShell = false; // the compositor offers zwlr_layer_shell_v1
    std::string x11Display;  // empty when none is named
    // The compositor's first output in pixels (its current mode), which GDK makes the first screen;
    // 0 when it is not known.
    double firstOutputPixels = 0;
};

struct SessionChoice {
    std::optional<Session> session; // none: there is nothing a wallpaper can be shown on
    std::string line;               // the log line that says which session, or why there is none
};

// Wayland when its compositor offers layer-shell, else X11 (through XWayland in a Wayland session
// without layer-shell), else none.
SessionChoice decideSession(const DisplayFacts& facts);

// Takes the displays the environment names and asks the named Wayland compositor, if any, for its
// globals and its first output. Must run before GTK opens a display.
DisplayFacts findDisplays(const ProcessEnvironment& environment);

// The size in pixels of what the first screen will be, asked of the display before GTK (which starts
// threads of its own on Wayland) opens it: the first output on Wayland, the X screen on X11 (all its
// monitors together); 0 when it cannot be told.
double firstScreenPixels(Session session, const DisplayFacts& facts);

// Makes GDK open the chosen kind of display, whatever GDK_BACKEND said (takeProcessEnvironment has
// removed it): one decision for the process and the web processes it starts.
void useSession(Session session);

// Gives GDK, once it has opened the display, the launcher's startup notification (`startupId`, none
// when empty) that it would otherwise have taken from the environment, so that the launcher learns
// when the application is up.
void continueStartupNotification(Session session, const std::string& startupId);

} // namespace velmo::gtk
