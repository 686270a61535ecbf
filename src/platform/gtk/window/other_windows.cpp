/*
 * Decides whether windows hide a screen's wallpaper in two passes: first for one fullscreen or
 * maximised window that suffices alone, then for plain areas that together cover the work area.
 */
#include "platform/gtk/window/other_windows.hpp"

#include <algorithm>

#include "platform/rect_arithmetic.hpp"

namespace velmo::gtk {
namespace {

bool isShown(const OtherWindow& window) { return !window.minimised && (window.onShownWorkspace || window.active); }

bool isOn(const OtherWindow& window, const ScreenPlace& screen) {
    // Named outputs settle it alone; the area counts just when there are none, and a window with
    // neither is on no screen.
    if (!window.outputs.empty())
        return std::find(window.outputs.begin(), window.outputs.end(), screen.output) != window.outputs.end();
    return window.area && platform::overlaps(*window.area, screen.area);
}

bool hidesAllOf(const OtherWindow& window, const ScreenPlace& screen) {
    return isShown(window) && (window.fullscreen || window.maximised) && isOn(window, screen);
}

} // namespace

bool hidesScreen(const OtherWindows& others, const ScreenPlace& screen) {
    const auto& windows = others.windows;
    if (std::any_of(windows.begin(), windows.end(),
                    [&screen](const auto& window) { return hidesAllOf(window, screen); }))
        return true;
    std::vector<platform::Rect> areas;
    // An active window not known to be on a shown workspace can count in the first pass but adds
    // no area here.
    for (const auto& window : windows)
        if (window.onShownWorkspace && !window.minimised && window.area) areas.push_back(*window.area);
    // Without a window on a shown workspace nothing hides the screen, even where no work area is left.
    if (areas.empty()) return false;
    const auto target = others.workArea ? platform::intersection(screen.area, *others.workArea) : screen.area;
    return target && platform::isFullyCovered(*target, areas, others.gapAllowance);
}

} // namespace velmo::gtk
