/*
 * Keeps the latest flags and geometry of each window that Plasma announces, and answers from them
 * whether an area is covered. onWindow adds an entry and listens to that window; its state,
 * geometry and unmapped events then update or drop the entry and tell the observers, who can ask
 * covers again.
 */
#include "platform/gtk/wayland/plasma_window_list.hpp"

#include <wayland-client.h>

#include <algorithm>

#include "kde-plasma-window-management-client.h"

namespace velmo::gtk {
namespace {

// Fills the slots of events that are not needed: libwayland aborts when an event arrives for a
// null slot.
template <typename... Arguments>
void ignore(void*, Arguments...) {}

// The comparisons are strict, so rectangles that only share an edge do not overlap. A window
// starting at x 1920 misses an area 1920 wide from 0, since 1920 < 1920 is false.
bool overlaps(platform::Rect a, platform::Rect b) {
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

} // namespace

// Any overlap is enough once the flags fit; the area need not be filled. A maximized, active
// window of 1920x1040 beside a panel still covers a 1920x1080 screen, but stops counting when it
// loses activation.
bool plasmaWindowCovers(const PlasmaWindowState& window, platform::Rect area) {
    const auto has = [&window](std::uint32_t flag) { return (window.flags & flag) != 0; };
    if (!has(ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE) || has(ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED))
        return false;
    if (!has(ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_FULLSCREEN) &&
        !has(ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MAXIMIZED))
        return false;
    return overlaps(window.geometry, area);
}

// The listeners name every event of the protocol file built against: those of versions above the one bound
// (plasma-wayland-protocols 1.17 adds two) never arrive.
PlasmaWindowList::PlasmaWindowList(org_kde_plasma_window_management* management) : management_(management) {
    // Slots match events by position, so their order must stay the protocol's. It is static
    // because libwayland keeps the pointer and does not copy the table.
    static constexpr org_kde_plasma_window_management_listener listener{
        ignore<org_kde_plasma_window_management*, std::uint32_t>,
        ignore<org_kde_plasma_window_management*, std::uint32_t>,
        ignore<org_kde_plasma_window_management*, wl_array*>,
        ignore<org_kde_plasma_window_management*, const char*>,
        onWindow,
#ifdef ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STACKING_ORDER_CHANGED_2_SINCE_VERSION
        ignore<org_kde_plasma_window_management*>,
#endif
    };
    org_kde_plasma_window_management_add_listener(management_, &listener, this);
}

// The window proxies were created here and are destroyed here; the management object is left
// alone.
PlasmaWindowList::~PlasmaWindowList() {
    for (const auto& [window, state] : windows_) org_kde_plasma_window_destroy(window);
}

bool PlasmaWindowList::covers(const OutputPlace& place) const {
    return std::any_of(windows_.begin(), windows_.end(),
                       [&place](const auto& window) { return plasmaWindowCovers(window.second, place.area); });
}

void PlasmaWindowList::onWindow(void* self, org_kde_plasma_window_management* management, std::uint32_t,
                                const char* uuid) {
    static constexpr org_kde_plasma_window_listener listener{
        ignore<org_kde_plasma_window*, const char*>,
        ignore<org_kde_plasma_window*, const char*>,
        onState,
        ignore<org_kde_plasma_window*, std::int32_t>,
        ignore<org_kde_plasma_window*, const char*>,
        onUnmapped,
        ignore<org_kde_plasma_window*>,
        ignore<org_kde_plasma_window*, org_kde_plasma_window*>,
        onGeometry,
        ignore<org_kde_plasma_window*>,
        ignore<org_kde_plasma_window*, std::uint32_t>,
        ignore<org_kde_plasma_window*, const char*>,
        ignore<org_kde_plasma_window*, const char*>,
        ignore<org_kde_plasma_window*, const char*, const char*>,
        ignore<org_kde_plasma_window*, const char*>,
        ignore<org_kde_plasma_window*, const char*>,
        ignore<org_kde_plasma_window*, const char*>,
#ifdef ORG_KDE_PLASMA_WINDOW_CLIENT_GEOMETRY_SINCE_VERSION
        ignore<org_kde_plasma_window*, std::int32_t, std::int32_t, std::uint32_t, std::uint32_t>,
#endif
    };
    org_kde_plasma_window* window = org_kde_plasma_window_management_get_window_by_uuid(management, uuid);
    // Indexing creates the entry with default state, so the destructor finds the proxy even if no
    // event ever follows. Observers are not told until state or geometry arrives.
    static_cast<PlasmaWindowList*>(self)->windows_[window];
    org_kde_plasma_window_add_listener(window, &listener, self);
}

void PlasmaWindowList::onState(void* self, org_kde_plasma_window* window, std::uint32_t flags) {
    auto* list = static_cast<PlasmaWindowList*>(self);
    // State and geometry come as separate events, so each handler writes its own field and leaves
    // the other as last heard.
    list->windows_[window].flags = flags;
    list->tellObservers();
}

void PlasmaWindowList::onGeometry(void* self, org_kde_plasma_window* window, std::int32_t x, std::int32_t y,
                                  std::uint32_t width, std::uint32_t height) {
    auto* list = static_cast<PlasmaWindowList*>(self);
    list->windows_[window].geometry = {{double(x), double(y)}, {double(width), double(height)}};
    list->tellObservers();
}

void PlasmaWindowList::onUnmapped(void* self, org_kde_plasma_window* window) {
    auto* list = static_cast<PlasmaWindowList*>(self);
    // The entry goes before the observers are told, so that covers no longer counts this window
    // when they ask, and no destroyed proxy stays behind as a key.
    list->windows_.erase(window);
    org_kde_plasma_window_destroy(window);
    list->tellObservers();
}

} // namespace velmo::gtk
