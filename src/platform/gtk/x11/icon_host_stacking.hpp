#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "platform/gtk/x11/stacking_way.hpp"
#include "platform/gtk/x11/x11_display.hpp"

namespace velmo::gtk {

// Keeps a desktop-level window beneath everything else, the way chosen for the window manager: as a
// desktop window, directly beneath every desktop-type window of other programs (the icon hosts:
// pcmanfm --desktop, xfdesktop, caja, nemo-desktop), which window managers put in the same layer in
// the order they were mapped; or as an override-redirect window, lowered to the bottom of the server's
// stacking order. Checked whenever the display's shared model says the stacking changed, so an icon host
// started later, a window mapped beneath, or a return from a peek, puts it back.
class IconHostStacking {
public:
    // Names the icon host that the window manager would not let the window go beneath, once per host.
    using StuckReport = std::function<void(const std::string& program)>;

    IconHostStacking(GtkWidget* window, X11Display& display, StackingWay way, StuckReport stuck);
    ~IconHostStacking();
    IconHostStacking(const IconHostStacking&) = delete;
    IconHostStacking& operator=(const IconHostStacking&) = delete;

    // Only a window at desktop level is kept there; a raised one is left where it was put.
    void setActive(bool active);
    void setWay(StackingWay way);

private:
    static gboolean runCheck(gpointer self);

    void onDisplayChanged(DisplayChanges changes);
    void scheduleCheck();
    void goBeneath();

    GtkWidget* window_;
    X11Display& display_;
    StackingWay way_;
    StuckReport stuck_;
    bool active_ = false;
    guint pendingCheck_ = 0;
    unsigned unansweredRequests_ = 0; // restack requests in a row that left the window above an icon host
};

} // namespace velmo::gtk
