/*
 * Mirrors kwin's windows, one entry per protocol object, and shares them as the list of other
 * windows. The manager announces a window, whose own events then fill in its flags and geometry
 * until it is unmapped. Each of these changes rebuilds the shared list and tells the observers.
 * The list object is the data pointer of all the listeners, so it must stay in place while events
 * can arrive.
 */
#include "platform/gtk/kde/plasma_window_list.hpp"

#include <wayland-client.h>

#include "kde-plasma-window-management-client.h"

namespace velmo::gtk {
namespace {

// Fills the listener slots of events that are not needed: libwayland aborts on an event whose slot
// is null. The arguments must match the event's signature, as the slot is a typed function
// pointer.
template <typename... Arguments>
void ignore(void*, Arguments...) {}

} // namespace

OtherWindow otherWindow(const PlasmaWindowState& window) {
    // The state is a set of bits, so several can hold at once: a window with the active and
    // fullscreen bits set gives true for both and false for minimised.
    const auto has = [&window](std::uint32_t flag) { return (window.flags & flag) != 0; };
    OtherWindow other;
    other.area = window.geometry;
    other.active = has(ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE);
    other.minimised = has(ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED);
    other.fullscreen = has(ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_FULLSCREEN);
    other.maximised = has(ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MAXIMIZED);
    return other;
}

// The listeners name every event of the protocol file built against: those of versions above the one bound
// (plasma-wayland-protocols 1.17 adds two) never arrive.
PlasmaWindowList::PlasmaWindowList(org_kde_plasma_window_management* management) {
    // Slots are filled by position, in the protocol's order of events, so onWindow must stay
    // fifth.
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
    org_kde_plasma_window_management_add_listener(management, &listener, this);
}

void PlasmaWindowList::forgetManagement() {
    // Clearing the entries lets go of the window objects too; observers then see an empty list.
    windows_.clear();
    shareShown();
}

void PlasmaWindowList::shareShown() {
    shown_.windows.clear();
    // Rebuilt from scratch, so no trace of a removed window remains. The order is that of the map,
    // not of stacking, whose events are ignored above.
    for (const auto& [window, entry] : windows_) shown_.windows.push_back(otherWindow(entry.state));
    tellObservers();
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
    // The uuid names the window to kwin; from here on the returned object is the key by which its
    // events find their entry.
    org_kde_plasma_window* window = org_kde_plasma_window_management_get_window_by_uuid(management, uuid);
    // The entry takes the object before the listener is added, so it is owned by the time its
    // first event arrives. Nothing is shared yet, as neither flags nor geometry are known.
    static_cast<PlasmaWindowList*>(self)->windows_[window].window.reset(window);
    org_kde_plasma_window_add_listener(window, &listener, self);
}

void PlasmaWindowList::onState(void* self, org_kde_plasma_window* window, std::uint32_t flags) {
    auto* list = static_cast<PlasmaWindowList*>(self);
    // Flags arrive as the full set, so they replace the old ones instead of being merged.
    list->windows_[window].state.flags = flags;
    list->shareShown();
}

void PlasmaWindowList::onGeometry(void* self, org_kde_plasma_window* window, std::int32_t x, std::int32_t y,
                                  std::uint32_t width, std::uint32_t height) {
    auto* list = static_cast<PlasmaWindowList*>(self);
    // Position is signed and size unsigned: a window on a monitor to the left may come as -1920,
    // 0, 1920, 1080. A double holds all 32-bit values exactly.
    list->windows_[window].state.geometry = platform::Rect{{double(x), double(y)}, {double(width), double(height)}};
    list->shareShown();
}

void PlasmaWindowList::onUnmapped(void* self, org_kde_plasma_window* window) {
    auto* list = static_cast<PlasmaWindowList*>(self);
    // Erasing drops the entry with its window object, so `window` must not be used after this
    // line.
    list->windows_.erase(window);
    list->shareShown();
}

} // namespace velmo::gtk
