#pragma once

#include <wayland-client.h>

#include <cstdint>

struct zwlr_foreign_toplevel_manager_v1;
struct ext_idle_notifier_v1;
struct org_kde_kwin_idle;
struct zwlr_output_power_manager_v1;
struct org_kde_kwin_dpms_manager;
struct org_kde_plasma_window_management;

namespace velmo::gtk {

// The compositor's globals that GTK does not bind itself, bound once on GDK's own connection. Their
// events are dispatched with GDK's, on the main thread. Each is null when the compositor does not
// offer it.
class CompositorGlobals {
public:
    explicit CompositorGlobals(wl_display* display);
    ~CompositorGlobals();
    CompositorGlobals(const CompositorGlobals&) = delete;
    CompositorGlobals& operator=(const CompositorGlobals&) = delete;

    zwlr_foreign_toplevel_manager_v1* toplevelManager() const { return toplevelManager_; }
    ext_idle_notifier_v1* idleNotifier() const { return idleNotifier_; }
    org_kde_kwin_idle* kdeIdle() const { return kdeIdle_; }
    zwlr_output_power_manager_v1* outputPowerManager() const { return outputPowerManager_; }
    org_kde_kwin_dpms_manager* kwinDpmsManager() const { return kwinDpmsManager_; }
    org_kde_plasma_window_management* plasmaWindowManagement() const { return plasmaWindowManagement_; }

private:
    struct Offer {
        std::uint32_t name = 0;
        std::uint32_t version = 0;
    };
    struct Offers {
        Offer toplevelManager, idleNotifier, kdeIdle, outputPowerManager, kwinDpmsManager, plasmaWindowManagement;
    };

    static void onGlobal(void* offers, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void onGlobalRemoved(void* offers, wl_registry* registry, std::uint32_t name);

    zwlr_foreign_toplevel_manager_v1* toplevelManager_ = nullptr;
    ext_idle_notifier_v1* idleNotifier_ = nullptr;
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    zwlr_output_power_manager_v1* outputPowerManager_ = nullptr;
    org_kde_kwin_dpms_manager* kwinDpmsManager_ = nullptr;
    org_kde_plasma_window_management* plasmaWindowManagement_ = nullptr;
};

} // namespace velmo::gtk
