/*
 * Flattens the windows in front of one window into the list of rectangles that may cover it. Both
 * view overloads go through add(), which expands a stacked window against the view's own area and
 * work area and appends the result, so a single window may contribute no entry, one or several.
 */
#include "platform/gtk/x11/stacking_view.hpp"

#include "platform/rect_arithmetic.hpp"

namespace velmo::gtk {
namespace {

OtherWindow shownWindow(platform::Rect area, bool hidesItsScreen) {
    OtherWindow window;
    window.area = area;
    window.maximised = hidesItsScreen;
    window.onShownWorkspace = true;
    return window;
}

void add(OtherWindows& others, const StackingView& view, const StackedWindow& window) {
    const auto windows = otherWindowsOf(window.facts, view.self, view.workArea);
    others.windows.insert(others.windows.end(), windows.begin(), windows.end());
}

} // namespace

std::vector<OtherWindow> otherWindowsOf(const WindowInFront& window, platform::Rect wallpaper,
                                        std::optional<platform::Rect> workArea) {
    std::vector<OtherWindow> windows;
    if (window.seeThrough) {
        // With no opaque parts the window yields nothing, and its maximised state is not looked
        // at.
        for (const auto& opaque : window.opaque) windows.push_back(shownWindow(opaque, false));
        return windows;
    }
    const bool onWallpapersScreen = platform::contains(wallpaper, platform::centre(window.area));
    const bool fillsWorkArea =
        workArea && workArea->size.width > 0 && workArea->size.height > 0 && platform::contains(window.area, *workArea);
    // A maximised window from x=1915 to 3845 has its centre at 2880, so a wallpaper spanning 0 to
    // 1920 gets its rectangle without the whole-screen flag.
    windows.push_back(shownWindow(window.area, onWallpapersScreen && (window.maximisedBothWays || fillsWorkArea)));
    return windows;
}

OtherWindows otherWindowsOf(const StackingView& view) {
    OtherWindows others;
    for (const auto& window : view.inFront) add(others, view, window);
    return others;
}

OtherWindows otherWindowsOf(const StackingView& view, const StackedWindow& alone) {
    OtherWindows others;
    add(others, view, alone);
    return others;
}

} // namespace velmo::gtk
