/*
 * Collects the DPMS events of one output and reports asleep or awake when kwin closes the batch
 * with "done".
 */
#include "platform/gtk/kde/kwin_dpms_monitor.hpp"

#include <wayland-client.h>

#include <utility>

#include "kde-dpms-client.h"

namespace velmo::gtk {

KwinDpmsMonitor::KwinDpmsMonitor(org_kde_kwin_dpms_manager* manager, wl_output* output, DisplaysAsleepSource source,
                                 std::function<void()> cannotTell)
    : source_(source), cannotTell_(std::move(cannotTell)), dpms_(org_kde_kwin_dpms_manager_get(manager, output)) {
    // libwayland keeps the pointer to the listener, not a copy, so it must be static; `this` goes
    // along as the data of each event.
    static constexpr org_kde_kwin_dpms_listener listener{onSupported, onMode, onDone};
    org_kde_kwin_dpms_add_listener(dpms_.get(), &listener, this);
}

void KwinDpmsMonitor::onSupported(void* data, org_kde_kwin_dpms*, std::uint32_t supported) {
    static_cast<KwinDpmsMonitor*>(data)->supported_ = supported != 0;
}

void KwinDpmsMonitor::onMode(void* data, org_kde_kwin_dpms*, std::uint32_t mode) {
    static_cast<KwinDpmsMonitor*>(data)->off_ = mode != ORG_KDE_KWIN_DPMS_MODE_ON;
}

void KwinDpmsMonitor::onDone(void* data, org_kde_kwin_dpms*) {
    auto* self = static_cast<KwinDpmsMonitor*>(data);
    if (!self->supported_) {
        self->source_.report(false);
        // The callback is emptied before it is called, so a second "done" cannot call it again,
        // and nothing of the monitor is touched afterwards.
        if (auto cannotTell = std::exchange(self->cannotTell_, {})) cannotTell();
        return;
    }
    self->source_.found();
    self->source_.report(self->off_);
}

} // namespace velmo::gtk
