#include "platform/gtk/x11/occlusion_tracker.hpp"

#include <gdk/gdkx.h>

#include <array>

#include "platform/gtk/window/occlusion_geometry.hpp"
#include "platform/gtk/x11/x11_stacking.hpp"

namespace velmo::gtk {
namespace {

// Long enough to fold a burst of restacking into one check, short enough to feel immediate.
constexpr guint checkDelayMs = 100;

constexpr std::array watchedProperties{"_NET_CLIENT_LIST_STACKING", "_NET_CURRENT_DESKTOP", "_NET_WM_STATE",
                                       "_NET_WM_DESKTOP",           "_NET_FRAME_EXTENTS",   "_NET_WORKAREA",
                                       "_NET_WM_OPAQUE_REGION"};

// GDK caches the atoms, so this costs no round trip to the server.
bool isWatchedProperty(GdkDisplay* display, Atom atom) {
    for (const char* property : watchedProperties)
        if (gdk_x11_get_xatom_by_name_for_display(display, property) == atom) return true;
    return false;
}

bool isOverrideRedirect(Display* display, ::Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.override_redirect;
}

} // namespace

OcclusionTracker::OcclusionTracker(GtkWidget* window, std::function<void()> changed,
                                   DesktopCoverReport coveredByDesktop)
    : window_(window), changed_(std::move(changed)), coveredByDesktop_(std::move(coveredByDesktop)) {
    gtk_widget_add_events(window_, GDK_VISIBILITY_NOTIFY_MASK | GDK_STRUCTURE_MASK);
    g_signal_connect(window_, "map-event", G_CALLBACK(onMapChange), this);
    g_signal_connect(window_, "unmap-event", G_CALLBACK(onMapChange), this);
    g_signal_connect(window_, "visibility-notify-event", G_CALLBACK(onVisibility), this);

    watchRootWindow();
    gdk_window_add_filter(nullptr, filterEvent, this);
}

OcclusionTracker::~OcclusionTracker() {
    gdk_window_remove_filter(nullptr, filterEvent, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    if (pendingCheck_) g_source_remove(pendingCheck_);
}

GdkFilterReturn OcclusionTracker::filterEvent(GdkXEvent* xevent, GdkEvent*, gpointer self) {
    auto* tracker = static_cast<OcclusionTracker*>(self);
    const auto* event = static_cast<const XEvent*>(xevent);
    switch (event->type) {
    case PropertyNotify:
        if (isWatchedProperty(gtk_widget_get_display(tracker->window_), event->xproperty.atom))
            tracker->scheduleCheck();
        break;
    case ConfigureNotify:
    case MapNotify:
    case UnmapNotify:
    case DestroyNotify:
    case ReparentNotify:
        tracker->scheduleCheck();
        break;
    default:
        break;
    }
    return GDK_FILTER_CONTINUE;
}

gboolean OcclusionTracker::onMapChange(GtkWidget*, GdkEvent* event, gpointer self) {
    auto* tracker = static_cast<OcclusionTracker*>(self);
    tracker->mapped_ = event->type == GDK_MAP;
    if (tracker->mapped_) {
        // Being shown is told at once, so the first page load already finds the window visible.
        tracker->check();
        return FALSE;
    }
    tracker->fullyObscured_ = false;
    tracker->scheduleCheck();
    return FALSE;
}

gboolean OcclusionTracker::onVisibility(GtkWidget*, GdkEventVisibility* event, gpointer self) {
    auto* tracker = static_cast<OcclusionTracker*>(self);
    tracker->fullyObscured_ = event->state == GDK_VISIBILITY_FULLY_OBSCURED;
    tracker->scheduleCheck();
    return FALSE;
}

gboolean OcclusionTracker::runCheck(gpointer self) {
    auto* tracker = static_cast<OcclusionTracker*>(self);
    tracker->pendingCheck_ = 0;
    tracker->check();
    return G_SOURCE_REMOVE;
}

void OcclusionTracker::scheduleCheck() {
    if (!pendingCheck_) pendingCheck_ = g_timeout_add(checkDelayMs, runCheck, this);
}

void OcclusionTracker::check() {
    const auto stacking = mapped_ ? readStackingVerdict() : StackingVerdict{};
    const bool visible = mapped_ && !fullyObscured_ && !stacking.hidden;
    // The server may say "obscured" before the window manager's list says by what.
    if (stacking.desktop) coveredByDesktop_(*stacking.desktop);
    if (visible == visible_) return;
    visible_ = visible;
    changed_();
}

OcclusionTracker::StackingVerdict OcclusionTracker::readStackingVerdict() const {
    GdkWindow* gdkWindow = gtk_widget_get_window(window_);
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow)) return {};
    GdkDisplay* gdkDisplay = gdk_window_get_display(gdkWindow);
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);

    // Windows come and go while they are being read; their errors mean "not there".
    gdk_x11_display_error_trap_push(gdkDisplay);
    const ::Window self = GDK_WINDOW_XID(gdkWindow);
    const auto view = isOverrideRedirect(display, self) ? readTreeStacking(display, self) : readStacking(display, self);
    watchStackedClients(display, [gdkDisplay](::Window window) {
        return gdk_x11_window_lookup_for_display(gdkDisplay, window) != nullptr;
    });
    if (!view) {
        gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
        return {};
    }
    std::vector<platform::Rect> inFront;
    for (const auto& window : view->inFront) {
        const auto cover = coverOf(window.facts, view->self, view->workArea);
        inFront.insert(inFront.end(), cover.begin(), cover.end());
    }
    StackingVerdict verdict{view->selfHidden || isFullyCovered(view->self, inFront), std::nullopt};
    if (verdict.hidden && !view->selfHidden)
        for (const auto& window : view->inFront)
            if (isDesktopType(display, window.id) &&
                isFullyCovered(view->self, coverOf(window.facts, view->self, view->workArea))) {
                verdict.desktop = programOf(display, window.id);
                break;
            }
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    return verdict;
}

} // namespace velmo::gtk
