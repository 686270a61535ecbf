#pragma once

#include <gdk/gdk.h>

#include "platform/gtk/x11/window_reader.hpp"

namespace velmo::gtk {

// The reads through GDK's own Xlib connection. Windows come and go while they are read: each read is
// made under an error trap that drops its errors, which costs no round trip of its own.
class XlibWindowReader final : public WindowReader {
public:
    explicit XlibWindowReader(GdkDisplay* display);

    std::vector<unsigned long> cardinals(::Window window, Atom property, Atom type) override;
    std::string text(::Window window, Atom property, Atom type) override;
    bool hasProperty(::Window window, Atom property) override;
    std::optional<WindowAttributes> attributes(::Window window) override;
    std::optional<platform::Point> rootPosition(::Window window) override;
    std::vector<::Window> children(::Window window) override;
    std::optional<std::string> className(::Window window) override;
    bool isSelectionOwned(Atom selection) override;

private:
    GdkDisplay* display_;
    Display* xDisplay_;
};

} // namespace velmo::gtk
