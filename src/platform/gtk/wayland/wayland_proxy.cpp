/*
 * Defines how each kind of owned Wayland proxy is let go, as the deleter behind `WaylandProxy`.
 * Keeping the bodies here lets the header do with forward declarations, so users of a proxy need
 * not include the generated protocol headers. `std::unique_ptr` does not call a deleter for null,
 * so none of them tests for it.
 */
#include "platform/gtk/wayland/wayland_proxy.hpp"

#include <wayland-client.h>

#include "ext-idle-notify-v1-client.h"
#include "kde-dpms-client.h"
#include "kde-idle-client.h"
#include "kde-plasma-window-management-client.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"
#include "wlr-output-power-management-unstable-v1-client.h"

namespace velmo::gtk {

// The primary template has no body, so a new kind of proxy needs a declaration in the header and a
// definition here, or linking fails.
template <>
void ProxyRelease<wl_registry>::operator()(wl_registry* proxy) const {
    wl_registry_destroy(proxy);
}

// Frees only the client's side; the protocol ends the listing by a separate `stop` request, which
// `ToplevelList` sends itself.
template <>
void ProxyRelease<zwlr_foreign_toplevel_manager_v1>::operator()(zwlr_foreign_toplevel_manager_v1* proxy) const {
    zwlr_foreign_toplevel_manager_v1_destroy(proxy);
}

template <>
void ProxyRelease<zwlr_foreign_toplevel_handle_v1>::operator()(zwlr_foreign_toplevel_handle_v1* proxy) const {
    zwlr_foreign_toplevel_handle_v1_destroy(proxy);
}

template <>
void ProxyRelease<ext_idle_notifier_v1>::operator()(ext_idle_notifier_v1* proxy) const {
    ext_idle_notifier_v1_destroy(proxy);
}

template <>
void ProxyRelease<ext_idle_notification_v1>::operator()(ext_idle_notification_v1* proxy) const {
    ext_idle_notification_v1_destroy(proxy);
}

template <>
void ProxyRelease<org_kde_kwin_idle>::operator()(org_kde_kwin_idle* proxy) const {
    org_kde_kwin_idle_destroy(proxy);
}

// `release` is this protocol's destructor request: it tells the compositor to drop the timeout and
// frees the proxy, whereas the plain destroy would leave the compositor's object in place.
template <>
void ProxyRelease<org_kde_kwin_idle_timeout>::operator()(org_kde_kwin_idle_timeout* proxy) const {
    org_kde_kwin_idle_timeout_release(proxy);
}

template <>
void ProxyRelease<zwlr_output_power_manager_v1>::operator()(zwlr_output_power_manager_v1* proxy) const {
    zwlr_output_power_manager_v1_destroy(proxy);
}

template <>
void ProxyRelease<org_kde_kwin_dpms_manager>::operator()(org_kde_kwin_dpms_manager* proxy) const {
    org_kde_kwin_dpms_manager_destroy(proxy);
}

// Uses `release` for the same reason as the idle timeout.
template <>
void ProxyRelease<org_kde_kwin_dpms>::operator()(org_kde_kwin_dpms* proxy) const {
    org_kde_kwin_dpms_release(proxy);
}

// This protocol has no destructor request for the manager, so only the local proxy goes.
template <>
void ProxyRelease<org_kde_plasma_window_management>::operator()(org_kde_plasma_window_management* proxy) const {
    org_kde_plasma_window_management_destroy(proxy);
}

template <>
void ProxyRelease<org_kde_plasma_window>::operator()(org_kde_plasma_window* proxy) const {
    org_kde_plasma_window_destroy(proxy);
}

} // namespace velmo::gtk
