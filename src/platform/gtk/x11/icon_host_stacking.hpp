#pragma once

#include <gtk/gtk.h>

namespace velmo::gtk {

// Keeps a desktop-level window directly beneath every desktop-type window of other programs (the
// icon hosts: pcmanfm --desktop, xfdesktop, caja, nemo-desktop), which window managers put in the
// same layer in the order they were mapped. Checked whenever the stacking list changes, so an icon
// host started later, or a return from a peek, puts it back.
class IconHostStacking {
public:
    explicit IconHostStacking(GtkWidget* window);
    ~IconHostStacking();
    IconHostStacking(const IconHostStacking&) = delete;
    IconHostStacking& operator=(const IconHostStacking&) = delete;

    // Only a window at desktop level is kept there; a raised one is left where the manager put it.
    void setActive(bool active);

private:
    static GdkFilterReturn filterEvent(GdkXEvent* xevent, GdkEvent* event, gpointer self);
    static gboolean runCheck(gpointer self);

    void scheduleCheck();
    void goBeneathIconHosts() const;

    GtkWidget* window_;
    bool active_ = false;
    guint pendingCheck_ = 0;
};

} // namespace velmo::gtk
