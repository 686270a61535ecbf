#pragma once

#include <chrono>

#include "platform/gtk/system_events/displays_asleep.hpp"
#include "platform/gtk/wayland/compositor_globals.hpp"
#include "platform/gtk/wayland/wayland_proxy.hpp"

struct wl_seat;

namespace velmo::gtk {

// The displays blanking and coming back on a Wayland compositor, which tells no client when it turns
// its outputs off: the seat having been idle for `timeout` stands for it, as the X screen saver's
// timeout does on X11. ext-idle-notify where offered, else KDE's idle protocol (wlroots 0.15 and
// KWin offer it); both leave out the time that a client inhibits idleness, as a video player does.
class IdleMonitor {
public:
    IdleMonitor(const CompositorGlobals& globals, wl_seat* seat, std::chrono::milliseconds timeout,
                DisplaysAsleepSource source);
    IdleMonitor(const IdleMonitor&) = delete;
    IdleMonitor& operator=(const IdleMonitor&) = delete;

    // Whether the compositor offers a way to know; without one the source is never found.
    bool watching() const { return notification_ || kdeTimeout_; }

private:
    static void onIdle(void* self);
    static void onResumed(void* self);

    DisplaysAsleepSource source_;
    WaylandProxy<ext_idle_notification_v1> notification_;
    WaylandProxy<org_kde_kwin_idle_timeout> kdeTimeout_;
};

} // namespace velmo::gtk
