/*
 * Combines three facts into one visible flag: whether the window is mapped, whether the server
 * calls it fully obscured, and what the stacking verdict says. GTK signals update the first two,
 * while display changes only ask for a new check. Apart from mapping, which checks at once, the
 * triggers go through one timer to check(), which reads the verdict afresh and calls changed_ only
 * when the flag flips.
 */
#include "platform/gtk/x11/occlusion_tracker.hpp"

#include <gdk/gdkx.h>

#include "platform/gtk/x11/x11_stacking.hpp"

namespace velmo::gtk {
namespace {

// Long enough to fold a burst of restacking into one check, short enough to feel immediate.
constexpr guint checkDelayMs = 100;

} // namespace

OcclusionTracker::OcclusionTracker(GtkWidget* window, X11Display& display, std::function<void()> changed,
                                   DesktopCoverReport coveredByDesktop)
    : window_(window), display_(display), changed_(std::move(changed)), coveredByDesktop_(std::move(coveredByDesktop)) {
    gtk_widget_add_events(window_, GDK_VISIBILITY_NOTIFY_MASK | GDK_STRUCTURE_MASK);
    g_signal_connect(window_, "map-event", G_CALLBACK(onMapChange), this);
    g_signal_connect(window_, "unmap-event", G_CALLBACK(onMapChange), this);
    g_signal_connect(window_, "visibility-notify-event", G_CALLBACK(onVisibility), this);

    display_.model().observe(this, [this](DisplayChanges) { scheduleCheck(); });
}

OcclusionTracker::~OcclusionTracker() {
    // The observer, the signal handlers and the timer all hold this pointer, so each must be
    // undone here.
    display_.model().observe(this, {});
    g_signal_handlers_disconnect_by_data(window_, this);
    if (pendingCheck_) g_source_remove(pendingCheck_);
}

gboolean OcclusionTracker::onMapChange(GtkWidget*, GdkEvent* event, gpointer self) {
    auto* tracker = static_cast<OcclusionTracker*>(self);
    tracker->mapped_ = event->type == GDK_MAP;
    if (tracker->mapped_) {
        // Being shown is told at once, so the first page load already finds the window visible.
        tracker->check();
        return FALSE;
    }
    // Forgets the old obscured state, so that the check made at the next map does not start from
    // it.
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
    // A running timer is not restarted: changes at 0, 40 and 90 ms share the check due at 100 ms.
    if (!pendingCheck_) pendingCheck_ = g_timeout_add(checkDelayMs, runCheck, this);
}

void OcclusionTracker::check() {
    const auto stacking = mapped_ ? readStackingVerdict() : StackingVerdict{};
    const bool visible = mapped_ && !fullyObscured_ && !stacking.hidden;
    // The server may say "obscured" before the window manager's list says by what.
    if (stacking.desktop) coveredByDesktop_(*stacking.desktop);
    if (visible == visible_) return;
    // Set before the call, so that a callback asking isVisible() gets the new value.
    visible_ = visible;
    changed_();
}

OcclusionTracker::StackingVerdict OcclusionTracker::readStackingVerdict() const {
    GdkWindow* gdkWindow = gtk_widget_get_window(window_);
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow)) return {};
    DisplaySnapshot& display = display_.model().snapshot();
    const ::Window self = GDK_WINDOW_XID(gdkWindow);
    const auto& attributes = display.attributes(self);
    // An override-redirect window is not managed by the window manager, so its place is read from
    // the window tree instead.
    const auto view =
        attributes && attributes->overrideRedirect ? readTreeStacking(display, self) : readStacking(display, self);
    // Without a view nothing counts as hiding the window, and the mapped and obscured flags decide
    // alone.
    if (!view) return {};
    const ScreenPlace screen{nullptr, view->self};
    StackingVerdict verdict{view->selfHidden || hidesScreen(otherWindowsOf(*view), screen), std::nullopt};
    // A window hidden by the manager itself is blamed on no program. Otherwise each desktop window
    // is tested alone: two that cover half each hide the window together, yet neither is named.
    if (verdict.hidden && !view->selfHidden)
        for (const auto& window : view->inFront)
            if (display.isDesktopType(window.id) && hidesScreen(otherWindowsOf(*view, window), screen)) {
                verdict.desktop = display.programOf(window.id);
                break;
            }
    return verdict;
}

} // namespace velmo::gtk
