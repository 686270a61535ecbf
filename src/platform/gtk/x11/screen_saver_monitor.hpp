#pragma once

#include <gdk/gdk.h>

#include <memory>

#include "platform/gtk/system_events/displays_asleep.hpp"

namespace velmo::gtk {

class X11Display; // kept out of this header, so that what includes it sees no Xlib

// The displays blanking and coming back, on an X11 display: the X screen saver switching on or
// off (its extension's events) and the monitors' DPMS power level (polled every few seconds while
// the screen saver is off). The displays count as asleep while either
// says so. Needs GTK to be initialised; on a display without these extensions (XWayland has neither)
// the source is never found and never says asleep.
class ScreenSaverMonitor {
public:
    explicit ScreenSaverMonitor(DisplaysAsleepSource source);
    ~ScreenSaverMonitor();
    ScreenSaverMonitor(const ScreenSaverMonitor&) = delete;
    ScreenSaverMonitor& operator=(const ScreenSaverMonitor&) = delete;

private:
    static gboolean pollPowerLevel(gpointer self);

    void readPowerLevel();
    void pollWhileItMatters();
    void update();

    DisplaysAsleepSource source_;
    std::shared_ptr<X11Display> display_; // when GDK runs on X11
    int saverEventBase_ = -1;
    bool pollsPowerLevel_ = false; // the server has DPMS
    bool saverOn_ = false;
    bool monitorsOff_ = false;
    guint powerPoll_ = 0;
};

} // namespace velmo::gtk
