#pragma once

#include <cstdint>
#include <functional>

#include "platform/gtk/system_events/displays_asleep.hpp"
#include "platform/gtk/wayland/wayland_proxy.hpp"

struct wl_output;

namespace velmo::gtk {

// The displays asleep as kwin tells it: the DPMS mode of the wallpaper's output (org_kde_kwin_dpms),
// which Plasma's power management turns off after its idle time. The source is found once kwin says
// that the output supports DPMS, and says asleep while its mode is anything but on. An output without
// DPMS (kwin's virtual ones) is told to `cannotTell`, once.
class KwinDpmsMonitor {
public:
    KwinDpmsMonitor(org_kde_kwin_dpms_manager* manager, wl_output* output, DisplaysAsleepSource source,
                    std::function<void()> cannotTell);
    KwinDpmsMonitor(const KwinDpmsMonitor&) = delete;
    KwinDpmsMonitor& operator=(const KwinDpmsMonitor&) = delete;

private:
    static void onSupported(void* self, org_kde_kwin_dpms* dpms, std::uint32_t supported);
    static void onMode(void* self, org_kde_kwin_dpms* dpms, std::uint32_t mode);
    static void onDone(void* self, org_kde_kwin_dpms* dpms);

    DisplaysAsleepSource source_;
    std::function<void()> cannotTell_; // emptied once told
    WaylandProxy<org_kde_kwin_dpms> dpms_;
    bool supported_ = false; // as of the last "done"
    bool off_ = false;       // pending until "done"
};

} // namespace velmo::gtk
