#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>

#include "platform/gtk/wayland/wayland_proxy.hpp"

namespace velmo::gtk {

// The compositor's globals that GTK does not bind itself, bound once on GDK's own connection. Their
// events are dispatched with GDK's, on the main thread. Each is null when the compositor does not
// offer it, or no longer does: one the compositor withdraws (a manager gone with its output, or with a
// restarted part of the desktop) is destroyed, its user told first. Globals offered later are not bound.
class CompositorGlobals {
public:
    enum class Global {
        toplevelManager,
        idleNotifier,
        kdeIdle,
        outputPowerManager,
        kwinDpmsManager,
        plasmaWindowManagement
    };

    explicit CompositorGlobals(wl_display* display);
    CompositorGlobals(const CompositorGlobals&) = delete;
    CompositorGlobals& operator=(const CompositorGlobals&) = delete;

    // `removed` hears of each global withdrawn, before it is destroyed, so that what uses it lets go of
    // it and of what it made first.
    void onRemoved(std::function<void(Global)> removed) { removed_ = std::move(removed); }

    zwlr_foreign_toplevel_manager_v1* toplevelManager() const { return toplevelManager_.proxy.get(); }
    ext_idle_notifier_v1* idleNotifier() const { return idleNotifier_.proxy.get(); }
    org_kde_kwin_idle* kdeIdle() const { return kdeIdle_.proxy.get(); }
    zwlr_output_power_manager_v1* outputPowerManager() const { return outputPowerManager_.proxy.get(); }
    org_kde_kwin_dpms_manager* kwinDpmsManager() const { return kwinDpmsManager_.proxy.get(); }
    org_kde_plasma_window_management* plasmaWindowManagement() const { return plasmaWindowManagement_.proxy.get(); }

private:
    struct Offer {
        std::uint32_t name = 0;
        std::uint32_t version = 0;
    };
    struct Offers {
        Offer toplevelManager, idleNotifier, kdeIdle, outputPowerManager, kwinDpmsManager, plasmaWindowManagement;
    };
    // A bound global and its name in the registry.
    template <typename Proxy>
    struct Bound {
        WaylandProxy<Proxy> proxy;
        std::uint32_t name = 0;
    };

    static void onGlobal(void* self, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void onGlobalRemoved(void* self, wl_registry* registry, std::uint32_t name);
    template <typename Proxy>
    void release(Bound<Proxy>& bound, Global global, std::uint32_t name);

    Offers* offers_ = nullptr; // while the first answer is read
    std::function<void(Global)> removed_;
    Bound<zwlr_foreign_toplevel_manager_v1> toplevelManager_;
    Bound<ext_idle_notifier_v1> idleNotifier_;
    Bound<org_kde_kwin_idle> kdeIdle_;
    Bound<zwlr_output_power_manager_v1> outputPowerManager_;
    Bound<org_kde_kwin_dpms_manager> kwinDpmsManager_;
    Bound<org_kde_plasma_window_management> plasmaWindowManagement_;
    // Last, so that it goes first: no removal is heard while the globals go.
    WaylandProxy<wl_registry> registry_;
};

} // namespace velmo::gtk
