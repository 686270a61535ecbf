#pragma once

#include <memory>

struct wl_registry;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;
struct zwlr_output_power_manager_v1;
struct org_kde_kwin_dpms_manager;
struct org_kde_kwin_dpms;
struct org_kde_plasma_window_management;
struct org_kde_plasma_window;

namespace velmo::gtk {

// Lets go of a proxy with its protocol's destructor request, else the proxy's own destroy; one for
// each kind of proxy this backend owns, beside the protocols' generated code.
template <typename Proxy>
struct ProxyRelease {
    void operator()(Proxy* proxy) const;
};

template <>
void ProxyRelease<wl_registry>::operator()(wl_registry* proxy) const;
template <>
void ProxyRelease<zwlr_foreign_toplevel_manager_v1>::operator()(zwlr_foreign_toplevel_manager_v1* proxy) const;
template <>
void ProxyRelease<zwlr_foreign_toplevel_handle_v1>::operator()(zwlr_foreign_toplevel_handle_v1* proxy) const;
template <>
void ProxyRelease<ext_idle_notifier_v1>::operator()(ext_idle_notifier_v1* proxy) const;
template <>
void ProxyRelease<ext_idle_notification_v1>::operator()(ext_idle_notification_v1* proxy) const;
template <>
void ProxyRelease<org_kde_kwin_idle>::operator()(org_kde_kwin_idle* proxy) const;
template <>
void ProxyRelease<org_kde_kwin_idle_timeout>::operator()(org_kde_kwin_idle_timeout* proxy) const;
template <>
void ProxyRelease<zwlr_output_power_manager_v1>::operator()(zwlr_output_power_manager_v1* proxy) const;
template <>
void ProxyRelease<org_kde_kwin_dpms_manager>::operator()(org_kde_kwin_dpms_manager* proxy) const;
template <>
void ProxyRelease<org_kde_kwin_dpms>::operator()(org_kde_kwin_dpms* proxy) const;
template <>
void ProxyRelease<org_kde_plasma_window_management>::operator()(org_kde_plasma_window_management* proxy) const;
template <>
void ProxyRelease<org_kde_plasma_window>::operator()(org_kde_plasma_window* proxy) const;

// A proxy on the compositor's connection that this backend owns.
template <typename Proxy>
using WaylandProxy = std::unique_ptr<Proxy, ProxyRelease<Proxy>>;

} // namespace velmo::gtk
