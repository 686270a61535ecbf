#include "platform/gtk/wayland/compositor_globals.hpp"

#include <algorithm>
#include <cstring>

#include "ext-idle-notify-v1-client.h"
#include "kde-dpms-client.h"
#include "kde-idle-client.h"
#include "kde-plasma-window-management-client.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"
#include "wlr-output-power-management-unstable-v1-client.h"

namespace velmo::gtk {
namespace {

// The newest versions whose events this backend knows.
constexpr std::uint32_t toplevelManagerVersion = 3;
constexpr std::uint32_t idleNotifierVersion = 1;
constexpr std::uint32_t kdeIdleVersion = 1;
constexpr std::uint32_t outputPowerManagerVersion = 1;
constexpr std::uint32_t kwinDpmsManagerVersion = 1;
// The first that announces each window by its uuid.
constexpr std::uint32_t plasmaWindowManagementVersion = 13;

// Binds on the registry's private queue, then hands the object to the default queue before any of its
// events can arrive, so that GDK's dispatch delivers them.
template <typename Object>
Object* bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface, std::uint32_t offered,
             std::uint32_t known) {
    if (name == 0) return nullptr;
    auto* object = static_cast<Object*>(wl_registry_bind(registry, name, &interface, std::min(offered, known)));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(object), nullptr);
    return object;
}

} // namespace

void CompositorGlobals::onGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
                                 std::uint32_t version) {
    auto& offers = *static_cast<Offers*>(data);
    if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0)
        offers.toplevelManager = {name, version};
    else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0) offers.idleNotifier = {name, version};
    else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0) offers.kdeIdle = {name, version};
    else if (std::strcmp(interface, zwlr_output_power_manager_v1_interface.name) == 0)
        offers.outputPowerManager = {name, version};
    else if (std::strcmp(interface, org_kde_kwin_dpms_manager_interface.name) == 0)
        offers.kwinDpmsManager = {name, version};
    else if (std::strcmp(interface, org_kde_plasma_window_management_interface.name) == 0)
        offers.plasmaWindowManagement = {name, version};
}

void CompositorGlobals::onGlobalRemoved(void*, wl_registry*, std::uint32_t) {}

CompositorGlobals::CompositorGlobals(wl_display* display) {
    static constexpr wl_registry_listener listener{onGlobal, onGlobalRemoved};
    Offers offers;
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
    wl_registry* registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    wl_registry_add_listener(registry, &listener, &offers);
    wl_display_roundtrip_queue(display, queue);

    toplevelManager_ = bind<zwlr_foreign_toplevel_manager_v1>(registry, offers.toplevelManager.name,
                                                              zwlr_foreign_toplevel_manager_v1_interface,
                                                              offers.toplevelManager.version, toplevelManagerVersion);
    idleNotifier_ = bind<ext_idle_notifier_v1>(registry, offers.idleNotifier.name, ext_idle_notifier_v1_interface,
                                               offers.idleNotifier.version, idleNotifierVersion);
    kdeIdle_ = bind<org_kde_kwin_idle>(registry, offers.kdeIdle.name, org_kde_kwin_idle_interface,
                                       offers.kdeIdle.version, kdeIdleVersion);
    outputPowerManager_ = bind<zwlr_output_power_manager_v1>(
        registry, offers.outputPowerManager.name, zwlr_output_power_manager_v1_interface,
        offers.outputPowerManager.version, outputPowerManagerVersion);
    kwinDpmsManager_ =
        bind<org_kde_kwin_dpms_manager>(registry, offers.kwinDpmsManager.name, org_kde_kwin_dpms_manager_interface,
                                        offers.kwinDpmsManager.version, kwinDpmsManagerVersion);
    // Older kwins name windows only by number; their list stays unread.
    if (offers.plasmaWindowManagement.version >= plasmaWindowManagementVersion)
        plasmaWindowManagement_ = bind<org_kde_plasma_window_management>(
            registry, offers.plasmaWindowManagement.name, org_kde_plasma_window_management_interface,
            offers.plasmaWindowManagement.version, plasmaWindowManagementVersion);
    wl_registry_destroy(registry);
    wl_event_queue_destroy(queue);
}

CompositorGlobals::~CompositorGlobals() {
    if (toplevelManager_) zwlr_foreign_toplevel_manager_v1_destroy(toplevelManager_);
    if (idleNotifier_) ext_idle_notifier_v1_destroy(idleNotifier_);
    if (kdeIdle_) org_kde_kwin_idle_destroy(kdeIdle_);
    if (outputPowerManager_) zwlr_output_power_manager_v1_destroy(outputPowerManager_);
    if (kwinDpmsManager_) org_kde_kwin_dpms_manager_destroy(kwinDpmsManager_);
    if (plasmaWindowManagement_) org_kde_plasma_window_management_destroy(plasmaWindowManagement_);
}

} // namespace velmo::gtk
