#pragma once

#include <optional>
#include <string>

namespace velmo::gtk {

// The two kinds of desktop session the backend can put a wallpaper on.
enum class Session { wayland, x11 };

// What the start finds in the environment and, when a Wayland display is named, at its compositor.
struct DisplayFacts {
    std::string waylandDisplay; // empty when none is named
    bool compositorReached = false;
    bool layerShell = false; // the compositor offers zwlr_layer_shell_v1
    std::string x11Display;  // empty when none is named
};

struct SessionChoice {
    std::optional<Session> session; // none: there is nothing a wallpaper can be shown on
    std::string line;               // the log line that says which session, or why there is none
};

// Wayland when its compositor offers layer-shell, else X11 (through XWayland in a Wayland session
// without layer-shell), else none.
SessionChoice decideSession(const DisplayFacts& facts);

// Reads the environment and asks the named Wayland compositor, if any, for its globals. Must run
// before GTK opens a display.
DisplayFacts findDisplays();

// Makes GDK open the chosen kind of display, whatever GDK_BACKEND says: one decision for the process
// and the web processes it starts.
void useSession(Session session);

} // namespace velmo::gtk
