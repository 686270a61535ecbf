#pragma once

#include <gdk/gdkx.h>

#include <memory>
#include <set>

#include "platform/gtk/x11/display_model.hpp"
#include "platform/gtk/x11/x11_atoms.hpp"
#include "platform/gtk/x11/xlib_window_reader.hpp"

namespace velmo::gtk {

// The X11 display as the backend sees it, once per display: its atoms, its one reader, the model that
// its wallpaper windows, their stacking and the screen saver watch share, and the one event filter that
// tells the model what changed. Another program's client is asked for its changes once, when it first
// appears in the stacking list.
class X11Display {
public:
    // The display's model, made by its first user and kept until its last one lets go.
    static std::shared_ptr<X11Display> of(GdkDisplay* display);

    explicit X11Display(GdkDisplay* display);
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    GdkDisplay* gdkDisplay() const { return display_; }
    Display* xDisplay() const { return GDK_DISPLAY_XDISPLAY(display_); }
    ::Window root() const { return DefaultRootWindow(xDisplay()); }
    const X11Atoms& atoms() const { return atoms_; }
    WindowReader& reader() { return reader_; }
    DisplayModel& model() { return model_; }
    // The process's own windows are GDK's; the others are other programs'.
    bool isOwnWindow(::Window window) const;
    // Every X event the display receives, for what the model does not cover (the screen saver, a
    // window's own properties); an empty function stops observing.
    void observeEvents(const void* observer, std::function<void(const XEvent&)> seen);

private:
    static GdkFilterReturn filterEvent(GdkXEvent* xevent, GdkEvent* event, gpointer self);
    DisplayChanges changesOf(const XEvent& event) const;
    void watchNewClients();

    GdkDisplay* display_;
    X11Atoms atoms_;
    XlibWindowReader reader_;
    DisplayModel model_;
    ObserverList<const XEvent&> eventObservers_;
    std::set<::Window> watchedClients_;
};

} // namespace velmo::gtk
