#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/gtk/x11/x11_display.hpp"

namespace velmo::gtk {

// Follows whether any part of a top-level window can be seen. The X server's visibility events
// only help without a compositor (a compositing manager reports every window as unobscured), so
// the tracker also checks the window manager's stacking list: a window wholly covered by other
// viewable windows on the current desktop is not visible either, as the display's shared model has
// it. Checks are debounced, so a quick unmap and map (a change of level) does not flicker.
class OcclusionTracker {
public:
    // Names the program whose desktop-type window (an icon host's opaque background) alone covers
    // the window, at every check that finds it covered so.
    using DesktopCoverReport = std::function<void(const std::string& program)>;

    // `changed` runs on the main thread whenever isVisible() flips.
    OcclusionTracker(GtkWidget* window, X11Display& display, std::function<void()> changed,
                     DesktopCoverReport coveredByDesktop);
    ~OcclusionTracker();
    OcclusionTracker(const OcclusionTracker&) = delete;
    OcclusionTracker& operator=(const OcclusionTracker&) = delete;

    bool isVisible() const { return visible_; }

private:
    static gboolean onMapChange(GtkWidget* widget, GdkEvent* event, gpointer self);
    static gboolean onVisibility(GtkWidget* widget, GdkEventVisibility* event, gpointer self);
    static gboolean runCheck(gpointer self);

    void scheduleCheck();
    void check();
    struct StackingVerdict {
        bool hidden = false;                // covered, minimised or otherwise not to be seen
        std::optional<std::string> desktop; // the program whose desktop window alone covers it
    };
    StackingVerdict readStackingVerdict() const;

    GtkWidget* window_;
    X11Display& display_;
    std::function<void()> changed_;
    DesktopCoverReport coveredByDesktop_;
    bool mapped_ = false;
    bool fullyObscured_ = false;
    bool visible_ = false;
    guint pendingCheck_ = 0;
};

} // namespace velmo::gtk
