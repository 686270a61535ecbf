#include "platform/gtk/x11/icon_host_stacking.hpp"

#include <gdk/gdkx.h>

#include "platform/gtk/x11/x11_stacking.hpp"

namespace velmo::gtk {

IconHostStacking::IconHostStacking(GtkWidget* window) : window_(window) {
    GdkWindow* root = gdk_get_default_root_window();
    gdk_window_set_events(root, GdkEventMask(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
    gdk_window_add_filter(nullptr, filterEvent, this);
}

IconHostStacking::~IconHostStacking() {
    gdk_window_remove_filter(nullptr, filterEvent, this);
    if (pendingCheck_) g_source_remove(pendingCheck_);
}

void IconHostStacking::setActive(bool active) {
    active_ = active;
    if (active_) scheduleCheck();
}

GdkFilterReturn IconHostStacking::filterEvent(GdkXEvent* xevent, GdkEvent*, gpointer self) {
    auto* stacking = static_cast<IconHostStacking*>(self);
    const auto* event = static_cast<const XEvent*>(xevent);
    if (stacking->active_ && event->type == PropertyNotify &&
        event->xproperty.atom == gdk_x11_get_xatom_by_name_for_display(gtk_widget_get_display(stacking->window_),
                                                                       "_NET_CLIENT_LIST_STACKING"))
        stacking->scheduleCheck();
    return GDK_FILTER_CONTINUE;
}

void IconHostStacking::scheduleCheck() {
    if (!pendingCheck_) pendingCheck_ = g_idle_add(runCheck, this);
}

gboolean IconHostStacking::runCheck(gpointer self) {
    auto* stacking = static_cast<IconHostStacking*>(self);
    stacking->pendingCheck_ = 0;
    if (stacking->active_) stacking->goBeneathIconHosts();
    return G_SOURCE_REMOVE;
}

void IconHostStacking::goBeneathIconHosts() const {
    GdkWindow* gdkWindow = gtk_widget_get_window(window_);
    if (!gdkWindow || !gtk_widget_get_mapped(window_)) return;
    GdkDisplay* gdkDisplay = gdk_window_get_display(gdkWindow);
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    const ::Window self = GDK_WINDOW_XID(gdkWindow);
    // Windows come and go while they are being read; their errors mean "not there".
    gdk_x11_display_error_trap_push(gdkDisplay);
    if (const auto sibling = lowestDesktopWindowBeneath(display, self)) restackBelow(display, self, *sibling);
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
}

} // namespace velmo::gtk
