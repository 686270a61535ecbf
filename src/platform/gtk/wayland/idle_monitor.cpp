/*
 * Asks the compositor for an idle notification on one seat and turns its two events into asleep
 * and awake reports to the source. The constructor picks the protocol and registers this object as
 * the listener's data, which is why it must not move; after that the event handlers do the work.
 */
#include "platform/gtk/wayland/idle_monitor.hpp"

#include <wayland-client.h>

#include "ext-idle-notify-v1-client.h"
#include "kde-idle-client.h"

namespace velmo::gtk {

IdleMonitor::IdleMonitor(const CompositorGlobals& globals, wl_seat* seat, std::chrono::milliseconds timeout,
                         DisplaysAsleepSource source)
    : source_(source) {
    // With no seat neither proxy is made, so watching() stays false.
    if (!seat) return;
    const auto milliseconds = std::uint32_t(timeout.count());
    // Where both protocols are offered only this one is used, so each change is reported once.
    if (auto* notifier = globals.idleNotifier()) {
        static constexpr ext_idle_notification_v1_listener listener{
            [](void* self, ext_idle_notification_v1*) { onIdle(self); },
            [](void* self, ext_idle_notification_v1*) { onResumed(self); }};
        notification_.reset(ext_idle_notifier_v1_get_idle_notification(notifier, milliseconds, seat));
        ext_idle_notification_v1_add_listener(notification_.get(), &listener, this);
    } else if (auto* idle = globals.kdeIdle()) {
        static constexpr org_kde_kwin_idle_timeout_listener listener{
            [](void* self, org_kde_kwin_idle_timeout*) { onIdle(self); },
            [](void* self, org_kde_kwin_idle_timeout*) { onResumed(self); }};
        kdeTimeout_.reset(org_kde_kwin_idle_get_idle_timeout(idle, seat, milliseconds));
        org_kde_kwin_idle_timeout_add_listener(kdeTimeout_.get(), &listener, this);
    }
    if (watching()) source_.found();
}

void IdleMonitor::onIdle(void* self) { static_cast<IdleMonitor*>(self)->source_.report(true); }

void IdleMonitor::onResumed(void* self) { static_cast<IdleMonitor*>(self)->source_.report(false); }

} // namespace velmo::gtk
