#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.hpp"

namespace velmo::gtk {

// What the X server says of a window's own attributes and geometry.
struct WindowAttributes {
    platform::Rect area; // in its parent, border excluded: X places a window by its border's outer corner
    double border = 0;
    int depth = 0;
    bool viewable = false;
    bool inputOutput = true;
    bool overrideRedirect = false;
};

// The reads the X11 backend makes of a display, each a round trip to the server. A window that has
// gone reads as absent.
class WindowReader {
public:
    virtual ~WindowReader() = default;

    // A 32-bit property of that type, as unsigned values; empty when absent.
    virtual std::vector<unsigned long> cardinals(::Window window, Atom property, Atom type) = 0;
    // An 8-bit property of that type as text; empty when absent.
    virtual std::string text(::Window window, Atom property, Atom type) = 0;
    // Whether the window has the property at all, of any type.
    virtual bool hasProperty(::Window window, Atom property) = 0;
    virtual std::optional<WindowAttributes> attributes(::Window window) = 0;
    // The window's origin on the root window.
    virtual std::optional<platform::Point> rootPosition(::Window window) = 0;
    // Bottom to top.
    virtual std::vector<::Window> children(::Window window) = 0;
    // WM_CLASS: its class part, else its instance part; none when it names nothing.
    virtual std::optional<std::string> className(::Window window) = 0;
    virtual bool isSelectionOwned(Atom selection) = 0;
};

} // namespace velmo::gtk
