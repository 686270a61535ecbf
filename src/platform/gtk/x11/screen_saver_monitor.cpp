#include "platform/gtk/x11/screen_saver_monitor.hpp"

#include <gdk/gdkx.h>

// After gdkx.h, which brings in the Xlib types they use.
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

#include "platform/gtk/x11/x11_display.hpp"

namespace velmo::gtk {
namespace {

constexpr guint powerPollSeconds = 3;

} // namespace

ScreenSaverMonitor::ScreenSaverMonitor(DisplaysAsleepSource source) : source_(source) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return;
    display_ = X11Display::of(display);
    Display* x = display_->xDisplay();

    int errorBase = 0;
    if (XScreenSaverQueryExtension(x, &saverEventBase_, &errorBase))
        XScreenSaverSelectInput(x, display_->root(), ScreenSaverNotifyMask);
    else saverEventBase_ = -1;
    int dpmsEvent = 0;
    int dpmsError = 0;
    const bool dpms = DPMSQueryExtension(x, &dpmsEvent, &dpmsError) && DPMSCapable(x);
    display_->observeEvents(this, [this](const XEvent& event) {
        if (saverEventBase_ >= 0 && event.type == saverEventBase_ + ScreenSaverNotify) {
            saverOn_ = reinterpret_cast<const XScreenSaverNotifyEvent&>(event).state == ScreenSaverOn;
            pollWhileItMatters();
            update();
        }
    });
    pollsPowerLevel_ = dpms;
    pollWhileItMatters();
    if (saverEventBase_ >= 0 || dpms) source_.found();
}

ScreenSaverMonitor::~ScreenSaverMonitor() {
    if (display_) display_->observeEvents(this, {});
    if (powerPoll_) g_source_remove(powerPoll_);
}

void ScreenSaverMonitor::readPowerLevel() {
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    monitorsOff_ = DPMSInfo(display_->xDisplay(), &level, &enabled) && enabled && level != DPMSModeOn;
}

// Nothing Xlib offers tells of a change of power level (libXext 1.3.4 cannot ask for DPMS 1.2's
// notifications), so it is polled; while the screen saver is on the displays count as asleep whatever
// the level, and the poll rests. Coming back, it reads the
// level at once, so the answer is never one left from before.
void ScreenSaverMonitor::pollWhileItMatters() {
    const bool matters = pollsPowerLevel_ && !saverOn_;
    if (matters && !powerPoll_) {
        readPowerLevel();
        powerPoll_ = g_timeout_add_seconds(powerPollSeconds, pollPowerLevel, this);
    } else if (!matters && powerPoll_) {
        g_source_remove(powerPoll_);
        powerPoll_ = 0;
    }
}

gboolean ScreenSaverMonitor::pollPowerLevel(gpointer data) {
    auto* self = static_cast<ScreenSaverMonitor*>(data);
    self->readPowerLevel();
    self->update();
    return G_SOURCE_CONTINUE;
}

void ScreenSaverMonitor::update() { source_.report(saverOn_ || monitorsOff_); }

} // namespace velmo::gtk
