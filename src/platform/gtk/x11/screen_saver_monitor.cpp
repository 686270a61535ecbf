#include "platform/gtk/x11/screen_saver_monitor.hpp"

#include <gdk/gdkx.h>

// After gdkx.h, which brings in the Xlib types they use.
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

namespace velmo::gtk {
namespace {

constexpr guint powerPollSeconds = 3;

Display* xDisplay(void* display) { return static_cast<Display*>(display); }

} // namespace

ScreenSaverMonitor::ScreenSaverMonitor(DisplaysAsleepSource source) : source_(source) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return;
    Display* x = gdk_x11_display_get_xdisplay(display);
    display_ = x;

    int errorBase = 0;
    if (XScreenSaverQueryExtension(x, &saverEventBase_, &errorBase)) {
        XScreenSaverSelectInput(x, DefaultRootWindow(x), ScreenSaverNotifyMask);
        gdk_window_add_filter(nullptr, &ScreenSaverMonitor::filterEvent, this);
    } else {
        saverEventBase_ = -1;
    }
    int dpmsEvent = 0;
    int dpmsError = 0;
    if (DPMSQueryExtension(x, &dpmsEvent, &dpmsError) && DPMSCapable(x))
        powerPoll_ = g_timeout_add_seconds(powerPollSeconds, &ScreenSaverMonitor::pollPowerLevel, this);
    if (saverEventBase_ >= 0 || powerPoll_) source_.found();
}

ScreenSaverMonitor::~ScreenSaverMonitor() {
    if (saverEventBase_ >= 0) gdk_window_remove_filter(nullptr, &ScreenSaverMonitor::filterEvent, this);
    if (powerPoll_) g_source_remove(powerPoll_);
}

GdkFilterReturn ScreenSaverMonitor::filterEvent(GdkXEvent* event, GdkEvent*, gpointer data) {
    auto* self = static_cast<ScreenSaverMonitor*>(data);
    const auto* xevent = static_cast<const XEvent*>(event);
    if (xevent->type == self->saverEventBase_ + ScreenSaverNotify) {
        const auto* notify = reinterpret_cast<const XScreenSaverNotifyEvent*>(xevent);
        self->saverOn_ = notify->state == ScreenSaverOn;
        self->update();
    }
    return GDK_FILTER_CONTINUE;
}

gboolean ScreenSaverMonitor::pollPowerLevel(gpointer data) {
    auto* self = static_cast<ScreenSaverMonitor*>(data);
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    self->monitorsOff_ = DPMSInfo(xDisplay(self->display_), &level, &enabled) && enabled && level != DPMSModeOn;
    self->update();
    return G_SOURCE_CONTINUE;
}

void ScreenSaverMonitor::update() { source_.report(saverOn_ || monitorsOff_); }

} // namespace velmo::gtk
