#include "platform/gtk/x11/icon_host_stacking.hpp"

#include <gdk/gdkx.h>

#include <optional>

#include "platform/gtk/x11/x11_requests.hpp"
#include "platform/gtk/x11/x11_stacking.hpp"
#include "platform/gtk/x11/x_error_trap.hpp"

namespace velmo::gtk {
namespace {

// Window managers answer a restack request within a check or two; more in a row means it is ignored.
constexpr unsigned requestsBeforeGivingUp = 3;
constexpr guint answerWaitMs = 300;

} // namespace

IconHostStacking::IconHostStacking(GtkWidget* window, X11Display& display, StackingWay way, StuckReport stuck)
    : window_(window), display_(display), way_(way), stuck_(std::move(stuck)) {
    display_.model().observe(this, [this](DisplayChanges changes) { onDisplayChanged(changes); });
}

IconHostStacking::~IconHostStacking() {
    display_.model().observe(this, {});
    if (pendingCheck_) g_source_remove(pendingCheck_);
}

void IconHostStacking::setActive(bool active) {
    active_ = active;
    if (active_) scheduleCheck();
}

void IconHostStacking::onDisplayChanged(DisplayChanges changes) {
    if (!active_) return;
    // As a desktop window it is kept beneath others in the manager's list; at the bottom of the stack,
    // a child of the root mapped or restacked may now lie beneath it.
    const DisplayChanges moves =
        way_ == StackingWay::desktopWindow ? display_change::clientStacking : display_change::rootChildren;
    if (changes & moves) scheduleCheck();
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
    Display* display = display_.xDisplay();
    DisplaySnapshot& snapshot = display_.model().snapshot();
    const ::Window self = GDK_WINDOW_XID(gdkWindow);
    const auto isOwnWindow = [this](::Window window) { return display_.isOwnWindow(window); };
    std::optional<std::string> stuckOn;
    {
        const XErrorTrap trap(display_.gdkDisplay());
        if (way_ == StackingWay::bottomOfStack) {
            if (hasViewableWindowBeneath(snapshot, self, isOwnWindow)) XLowerWindow(display, self);
        } else if (const auto sibling = lowestDesktopWindowBeneath(snapshot, self, isOwnWindow)) {
            if (unansweredRequests_ < requestsBeforeGivingUp) {
                ++unansweredRequests_;
                restackBelow(display, display_.atoms(), self, *sibling,
                             snapshot.supports(display_.atoms().restackWindow));
                // An ignored request changes nothing that would bring a check, so the answer is looked for.
                if (!pendingCheck_) pendingCheck_ = g_timeout_add(answerWaitMs, runCheck, this);
            } else {
                stuckOn = snapshot.programOf(*sibling);
            }
        } else {
            unansweredRequests_ = 0;
        }
    }
    if (stuckOn) stuck_(*stuckOn);
}

} // namespace velmo::gtk
