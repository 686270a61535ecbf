/*
 * Collects what the compositor's registry announces during one blocking roundtrip on a private
 * event queue, then binds the globals this backend uses. The constructor lets onGlobal fill a
 * record on its own stack, binds from that record, and moves the registry and the bound proxies to
 * the default queue before the private one is destroyed. From then on only withdrawals have an
 * effect: onGlobalRemoved offers the withdrawn name to each slot, and release tells the user and
 * destroys the proxy where it matches.
 */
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
template <typename Bound>
void bind(Bound& bound, wl_registry* registry, std::uint32_t name, std::uint32_t offered, const wl_interface& interface,
          std::uint32_t known) {
    // Zero is the default name in an Offer, so here it means the global was not announced and the
    // slot stays null.
    if (name == 0) return;
    using Proxy = typename decltype(bound.proxy)::element_type;
    // Asking for more than was offered is a protocol error, and more than is known could bring
    // events without a handler. Offered 5 with 3 known binds 3; offered 2 with 3 known binds 2.
    bound.proxy.reset(static_cast<Proxy*>(wl_registry_bind(registry, name, &interface, std::min(offered, known))));
    bound.name = name;
    // A new proxy inherits the registry's private queue, which the constructor destroys at its
    // end. Null stands for the default queue.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(bound.proxy.get()), nullptr);
}

} // namespace

void CompositorGlobals::onGlobal(void* self, wl_registry*, std::uint32_t name, const char* interface,
                                 std::uint32_t version) {
    Offers* collecting = static_cast<CompositorGlobals*>(self)->offers_;
    // The record lives only as long as the constructor's collecting phase, so a global announced
    // later is dropped here.
    if (!collecting) return;
    auto& offers = *collecting;
    // Only name and version are noted, nothing is bound yet. If an interface is announced twice,
    // the later one replaces the earlier.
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

// The event carries a number and no interface, so each slot compares it with the name it was bound
// under.
void CompositorGlobals::onGlobalRemoved(void* data, wl_registry*, std::uint32_t name) {
    auto* self = static_cast<CompositorGlobals*>(data);
    self->release(self->toplevelManager_, Global::toplevelManager, name);
    self->release(self->idleNotifier_, Global::idleNotifier, name);
    self->release(self->kdeIdle_, Global::kdeIdle, name);
    self->release(self->outputPowerManager_, Global::outputPowerManager, name);
    self->release(self->kwinDpmsManager_, Global::kwinDpmsManager, name);
    self->release(self->plasmaWindowManagement_, Global::plasmaWindowManagement, name);
}

template <typename Proxy>
void CompositorGlobals::release(Bound<Proxy>& bound, Global global, std::uint32_t name) {
    // A released slot keeps its old name, so the proxy is tested too; this also passes over slots
    // that were never bound.
    if (!bound.proxy || bound.name != name) return;
    // During this call the accessor still returns the live proxy, so objects made from it can be
    // destroyed before it.
    if (removed_) removed_(global);
    bound.proxy.reset();
}

CompositorGlobals::CompositorGlobals(wl_display* display) {
    static constexpr wl_registry_listener listener{onGlobal, onGlobalRemoved};
    Offers offers;
    offers_ = &offers;
    wl_event_queue* queue = wl_display_create_queue(display);
    // A registry made through the wrapper starts out on the private queue. Moving it there after
    // creation would leave a gap in which its first events could land on the default queue.
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
    registry_.reset(wl_display_get_registry(wrapped));
    wl_proxy_wrapper_destroy(wrapped);
    wl_registry* registry = registry_.get();
    wl_registry_add_listener(registry, &listener, this);
    // The compositor announces its globals before it answers the roundtrip's sync, so the record
    // is complete on return. Only the private queue is dispatched, which keeps GDK's events from
    // running inside this constructor.
    wl_display_roundtrip_queue(display, queue);
    offers_ = nullptr;

    bind(toplevelManager_, registry, offers.toplevelManager.name, offers.toplevelManager.version,
         zwlr_foreign_toplevel_manager_v1_interface, toplevelManagerVersion);
    bind(idleNotifier_, registry, offers.idleNotifier.name, offers.idleNotifier.version, ext_idle_notifier_v1_interface,
         idleNotifierVersion);
    bind(kdeIdle_, registry, offers.kdeIdle.name, offers.kdeIdle.version, org_kde_kwin_idle_interface, kdeIdleVersion);
    bind(outputPowerManager_, registry, offers.outputPowerManager.name, offers.outputPowerManager.version,
         zwlr_output_power_manager_v1_interface, outputPowerManagerVersion);
    bind(kwinDpmsManager_, registry, offers.kwinDpmsManager.name, offers.kwinDpmsManager.version,
         org_kde_kwin_dpms_manager_interface, kwinDpmsManagerVersion);
    // Older kwins name windows only by number; their list stays unread.
    if (offers.plasmaWindowManagement.version >= plasmaWindowManagementVersion)
        bind(plasmaWindowManagement_, registry, offers.plasmaWindowManagement.name,
             offers.plasmaWindowManagement.version, org_kde_plasma_window_management_interface,
             plasmaWindowManagementVersion);
    // The registry stays, on the default queue, to hear of globals withdrawn.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(registry), nullptr);
    // Comes last, once the registry and every bound proxy have left this queue.
    wl_event_queue_destroy(queue);
}

} // namespace velmo::gtk
