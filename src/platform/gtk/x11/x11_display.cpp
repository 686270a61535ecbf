/*
 * Shares one view of an X display among its users and feeds it from a single event filter. Each
 * event is translated into change flags for the model, then handed raw to the other observers. A
 * change in the client stacking list leads back here, where newly listed clients are asked for
 * their events, so that the model can go on following them.
 */
#include "platform/gtk/x11/x11_display.hpp"

#include <map>

#include "platform/gtk/x11/x11_requests.hpp"
#include "platform/gtk/x11/x_error_trap.hpp"

namespace velmo::gtk {

std::shared_ptr<X11Display> X11Display::of(GdkDisplay* display) {
    static std::map<GdkDisplay*, std::weak_ptr<X11Display>> displays;
    // An unknown display gets an empty weak pointer here, so lock() returns null both on first use
    // and after the last owner let go; either way a new object is made.
    auto& known = displays[display];
    auto shared = known.lock();
    if (!shared) known = shared = std::make_shared<X11Display>(display);
    return shared;
}

X11Display::X11Display(GdkDisplay* display)
    : display_(display), atoms_(internAtoms(GDK_DISPLAY_XDISPLAY(display))), reader_(display),
      model_(reader_, atoms_, DefaultRootWindow(GDK_DISPLAY_XDISPLAY(display))) {
    watchRootWindow();
    // A null window makes the filter see events of every window, including other programs' windows
    // that GDK has no object for.
    gdk_window_add_filter(nullptr, filterEvent, this);
    // Told first, so that a new client is watched before anyone reads what it covers.
    model_.observe(this, [this](DisplayChanges changes) {
        if (changes & display_change::clientStacking) watchNewClients();
    });
    // Reports everything as changed, so that clients already open at this point are looked at
    // without waiting for an event.
    model_.changed(display_change::all);
}

X11Display::~X11Display() {
    model_.observe(this, {});
    // The filter holds a raw pointer to this object; removal needs the same function and data as
    // the registration.
    gdk_window_remove_filter(nullptr, filterEvent, this);
}

bool X11Display::isOwnWindow(::Window window) const {
    return gdk_x11_window_lookup_for_display(display_, window) != nullptr;
}

void X11Display::observeEvents(const void* observer, std::function<void(const XEvent&)> seen) {
    eventObservers_.observe(observer, std::move(seen));
}

GdkFilterReturn X11Display::filterEvent(GdkXEvent* xevent, GdkEvent*, gpointer self) {
    auto* display = static_cast<X11Display*>(self);
    const auto& event = *static_cast<const XEvent*>(xevent);
    // The single property or window is reported before the general change, and raw observers come
    // last, so they find the model already told.
    if (event.type == PropertyNotify) display->model_.propertyChanged(event.xproperty.window, event.xproperty.atom);
    if (event.type == DestroyNotify) display->model_.windowGone(event.xdestroywindow.window);
    if (const DisplayChanges changes = display->changesOf(event)) display->model_.changed(changes);
    display->eventObservers_.tell(event);
    return GDK_FILTER_CONTINUE;
}

DisplayChanges X11Display::changesOf(const XEvent& event) const {
    switch (event.type) {
    case PropertyNotify: {
        const Atom atom = event.xproperty.atom;
        if (atom == atoms_.clientListStacking) return display_change::clientStacking | display_change::windows;
        for (const Atom watched : {atoms_.currentDesktop, atoms_.netWmState, atoms_.wmDesktop, atoms_.frameExtents,
                                   atoms_.workArea, atoms_.opaqueRegion})
            if (atom == watched) return display_change::windows;
        return 0;
    }
    case MapNotify:
        // The event field names the window the selection was made on: root for a change among its
        // children, the client itself when it comes from watchClient().
        return event.xmap.event == root() ? display_change::rootChildren | display_change::windows
                                          : display_change::windows;
    case ConfigureNotify:
        return event.xconfigure.event == root() ? display_change::rootChildren | display_change::windows
                                                : display_change::windows;
    case UnmapNotify:
    case DestroyNotify:
    case ReparentNotify:
        return display_change::windows;
    default:
        return 0;
    }
}

void X11Display::watchNewClients() {
    std::set<::Window> listed;
    {
        // A listed client may close before the request arrives, and the resulting BadWindow error
        // would end the program in the default handler.
        const XErrorTrap trap(display_);
        for (const ::Window client : model_.snapshot().stackingList()) {
            // Selecting input replaces this connection's earlier mask on a window, which would cut
            // off the events GDK asked for on its own.
            if (isOwnWindow(client)) continue;
            listed.insert(client);
            if (!watchedClients_.count(client)) watchClient(xDisplay(), client);
        }
    }
    // Replacing the set drops clients that left the list, so an id that turns up again is watched
    // anew. Root joins only the announced set.
    watchedClients_ = listed;
    // Asked before any later read of theirs, so that the server announces every change after it.
    listed.insert(root());
    model_.setAnnouncing(std::move(listed));
}

} // namespace velmo::gtk
