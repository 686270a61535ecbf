#include "platform/gtk/x11/icon_host_stacking.hpp"

#include <gdk/gdkx.h>

#include <optional>

#include "platform/gtk/x11/x11_stacking.hpp"

namespace velmo::gtk {
namespace {

// Window managers answer a restack request within a check or two; more in a row means it is ignored.
constexpr unsigned requestsBeforeGivingUp = 3;
constexpr guint answerWaitMs = 300;

} // namespace

IconHostStacking::IconHostStacking(GtkWidget* window, StackingWay way, StuckReport stuck)
    : window_(window), way_(way), stuck_(std::move(stuck)) {
    watchRootWindow();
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
    if (!stacking->active_) return GDK_FILTER_CONTINUE;
    if (stacking->way_ == StackingWay::desktopWindow) {
        if (event->type == PropertyNotify &&
            event->xproperty.atom == gdk_x11_get_xatom_by_name_for_display(gtk_widget_get_display(stacking->window_),
                                                                           "_NET_CLIENT_LIST_STACKING"))
            stacking->scheduleCheck();
        return GDK_FILTER_CONTINUE;
    }
    // The root's children mapped or restacked: one may now lie beneath the wallpaper.
    if ((event->type == MapNotify && event->xmap.event == DefaultRootWindow(event->xmap.display)) ||
        (event->type == ConfigureNotify && event->xconfigure.event == DefaultRootWindow(event->xconfigure.display)))
        stacking->scheduleCheck();
    return GDK_FILTER_CONTINUE;
}

void IconHostStacking::setWay(StackingWay way) {
    way_ = way;
    unansweredRequests_ = 0;
}

void IconHostStacking::scheduleCheck() {
    if (!pendingCheck_) pendingCheck_ = g_idle_add(runCheck, this);
}

gboolean IconHostStacking::runCheck(gpointer self) {
    auto* stacking = static_cast<IconHostStacking*>(self);
    stacking->pendingCheck_ = 0;
    if (stacking->active_) stacking->goBeneath();
    return G_SOURCE_REMOVE;
}

void IconHostStacking::goBeneath() {
    GdkWindow* gdkWindow = gtk_widget_get_window(window_);
    if (!gdkWindow || !gtk_widget_get_mapped(window_)) return;
    GdkDisplay* gdkDisplay = gdk_window_get_display(gdkWindow);
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    const ::Window self = GDK_WINDOW_XID(gdkWindow);
    std::optional<std::string> stuckOn;
    // Windows come and go while they are being read; their errors mean "not there".
    gdk_x11_display_error_trap_push(gdkDisplay);
    const auto isOwnWindow = [gdkDisplay](::Window window) {
        return gdk_x11_window_lookup_for_display(gdkDisplay, window) != nullptr;
    };
    if (way_ == StackingWay::bottomOfStack) {
        if (hasViewableWindowBeneath(display, self, isOwnWindow)) XLowerWindow(display, self);
    } else if (const auto sibling = lowestDesktopWindowBeneath(display, self, isOwnWindow)) {
        if (unansweredRequests_ < requestsBeforeGivingUp) {
            ++unansweredRequests_;
            restackBelow(display, self, *sibling);
            // An ignored request changes nothing that would bring a check, so the answer is looked for.
            if (!pendingCheck_) pendingCheck_ = g_timeout_add(answerWaitMs, runCheck, this);
        } else {
            stuckOn = programOf(display, *sibling);
        }
    } else {
        unansweredRequests_ = 0;
    }
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    if (stuckOn) stuck_(*stuckOn);
}

} // namespace velmo::gtk
