#pragma once

#include <cstdint>
#include <map>

#include "platform/gtk/wayland/window_coverage.hpp"

struct org_kde_plasma_window_management;
struct org_kde_plasma_window;

namespace velmo::gtk {

// What kwin tells of one window through Plasma's window management.
struct PlasmaWindowState {
    std::uint32_t flags = 0; // org_kde_plasma_window_management's state bits
    platform::Rect geometry;
};

// Whether that window hides the desktop at `area`: the active window, fullscreen or maximised, not
// minimised, over part of that output. Only the active one counts, as on wlroots, because kwin also
// lists the windows of desktops that are not shown.
bool plasmaWindowCovers(const PlasmaWindowState& window, platform::Rect area);

// The windows kwin lists to clients it lets use Plasma's window management, which its own shell
// uses for the task bar. kwin offers it only to a program whose launcher entry names the interface
// in X-KDE-Wayland-Interfaces and starts that very executable.
class PlasmaWindowList final : public WindowCoverage {
public:
    explicit PlasmaWindowList(org_kde_plasma_window_management* management);
    ~PlasmaWindowList() override;
    PlasmaWindowList(const PlasmaWindowList&) = delete;
    PlasmaWindowList& operator=(const PlasmaWindowList&) = delete;

    bool covers(const OutputPlace& place) const override;

private:
    static void onWindow(void* self, org_kde_plasma_window_management* management, std::uint32_t id, const char* uuid);
    static void onState(void* self, org_kde_plasma_window* window, std::uint32_t flags);
    static void onGeometry(void* self, org_kde_plasma_window* window, std::int32_t x, std::int32_t y,
                           std::uint32_t width, std::uint32_t height);
    static void onUnmapped(void* self, org_kde_plasma_window* window);

    org_kde_plasma_window_management* management_;
    std::map<org_kde_plasma_window*, PlasmaWindowState> windows_;
};

} // namespace velmo::gtk
