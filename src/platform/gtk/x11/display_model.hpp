#pragma once

#include <glib.h>

#include <optional>
#include <set>

#include "platform/gtk/x11/display_snapshot.hpp"
#include "platform/gtk/x11/observer_list.hpp"

namespace velmo::gtk {

// What changed on the display since its observers last heard, as a set of these.
using DisplayChanges = unsigned;
namespace display_change {
inline constexpr DisplayChanges clientStacking = 1u << 0; // the window manager's stacking list
inline constexpr DisplayChanges rootChildren = 1u << 1;   // a child of the root mapped or restacked
inline constexpr DisplayChanges windows = 1u << 2;        // anything else that may change what covers what
inline constexpr DisplayChanges all = clientStacking | rootChildren | windows;
} // namespace display_change

// The one model of a display that every wallpaper window, the icon-host stacking and the screen saver
// watch share: a change drops the snapshot, the next reader takes a new one, and the observers hear of
// a burst of changes once, at the main loop's next idle.
class DisplayModel {
public:
    DisplayModel(WindowReader& reader, const X11Atoms& atoms, ::Window root);
    ~DisplayModel();
    DisplayModel(const DisplayModel&) = delete;
    DisplayModel& operator=(const DisplayModel&) = delete;

    void changed(DisplayChanges changes);
    // A window announced a change of one of its properties, or its end; it may change no answer.
    void propertyChanged(::Window window, Atom property) { announced_.changed(window, property); }
    void windowGone(::Window window) { announced_.gone(window); }
    // The windows that announce their property changes from now on.
    void setAnnouncing(std::set<::Window> windows) { announced_.setAnnouncing(std::move(windows)); }
    // The display since the last change, read on demand.
    DisplaySnapshot& snapshot();
    // Told of every burst of changes; an empty function stops observing.
    void observe(const void* observer, std::function<void(DisplayChanges)> changed);

private:
    static gboolean tellObservers(gpointer self);

    WindowReader& reader_;
    const X11Atoms& atoms_;
    ::Window root_;
    AnnouncedProperties announced_;
    std::optional<DisplaySnapshot> snapshot_;
    ObserverList<DisplayChanges> observers_;
    DisplayChanges untold_ = 0;
    guint pendingTell_ = 0;
};

} // namespace velmo::gtk
