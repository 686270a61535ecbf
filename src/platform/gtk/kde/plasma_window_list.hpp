#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "platform/gtk/wayland/wayland_proxy.hpp"
#include "platform/gtk/window/coverage.hpp"

namespace velmo::gtk {

// What kwin tells of one window through Plasma's window management.
struct PlasmaWindowState {
    std::uint32_t flags = 0; // org_kde_plasma_window_management's state bits
    std::optional<platform::Rect> geometry;
};

// That window in the list of other windows: its states and area, without its desktop, so that only
// the active one counts, as on wlroots, because kwin also lists the windows of desktops that are not
// shown.
OtherWindow otherWindow(const PlasmaWindowState& window);

// The windows kwin lists to clients it lets use Plasma's window management, which its own shell
// uses for the task bar. kwin offers it only to a program whose launcher entry names the interface
// in X-KDE-Wayland-Interfaces and starts that very executable.
class PlasmaWindowList final : public Coverage {
public:
    explicit PlasmaWindowList(org_kde_plasma_window_management* management);
    PlasmaWindowList(const PlasmaWindowList&) = delete;
    PlasmaWindowList& operator=(const PlasmaWindowList&) = delete;

    bool covers(const ScreenPlace& screen) const override { return hidesScreen(shown_, screen); }
    // kwin withdraws its window management: its windows are forgotten before it is destroyed.
    void forgetManagement();

private:
    struct Entry {
        WaylandProxy<org_kde_plasma_window> window;
        PlasmaWindowState state;
    };

    static void onWindow(void* self, org_kde_plasma_window_management* management, std::uint32_t id, const char* uuid);
    static void onState(void* self, org_kde_plasma_window* window, std::uint32_t flags);
    static void onGeometry(void* self, org_kde_plasma_window* window, std::int32_t x, std::int32_t y,
                           std::uint32_t width, std::uint32_t height);
    static void onUnmapped(void* self, org_kde_plasma_window* window);
    void shareShown();

    std::map<org_kde_plasma_window*, Entry> windows_;
    OtherWindows shown_;
};

} // namespace velmo::gtk
