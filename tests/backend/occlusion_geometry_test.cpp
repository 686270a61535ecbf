/*
 * Checks when a window lying in front hides a 1280 by 720 screen. The small builders make
 * WindowInFront values, coverOf works out what each one covers on that screen, and isFullyCovered
 * judges the result against the same rectangle. The cases are independent of each other.
 */
#include <gtest/gtest.h>

#include "platform/gtk/window/occlusion_geometry.hpp"

namespace velmo::gtk {
namespace {

using platform::Rect;

WindowInFront plain(Rect area) {
    WindowInFront window;
    window.area = area;
    return window;
}

WindowInFront maximised(Rect area) {
    WindowInFront window = plain(area);
    window.maximisedBothWays = true;
    return window;
}

WindowInFront seeThrough(Rect area, std::vector<Rect> opaque) {
    WindowInFront window = plain(area);
    window.seeThrough = true;
    window.opaque = std::move(opaque);
    return window;
}

TEST(CoverOf, MaximisedAndWorkAreaWindowsHideTheirScreenSeeThroughOnesOnlyWhereOpaque) {
    const Rect wallpaper{{0, 0}, {1280, 720}};
    const Rect workArea{{0, 32}, {1280, 688}}; // a compositor-drawn panel along the top
    const Rect belowPanel{{0, 32}, {1280, 688}};
    struct Case {
        const char* name;
        WindowInFront window;
        std::optional<Rect> workArea;
        bool covered;
    };
    // Rectangles read as origin, then size. The window on the work area leaves rows 0 to 31 bare
    // yet counts as covering, while a width of 1279 instead of 1280 does not. The maximised flag
    // outweighs size, so 300 by 200 is enough, but not for a window starting at x 1280, just past
    // the right edge.
    const std::vector<Case> cases = {
        {"an ordinary window the size of the work area", plain(belowPanel), workArea, true},
        {"the same window where there is no work area", plain(belowPanel), std::nullopt, false},
        {"a window one pixel short of the work area", plain(Rect{{0, 32}, {1279, 688}}), workArea, false},
        {"maximised both ways beside the panel", maximised(belowPanel), std::nullopt, true},
        {"maximised on another screen", maximised(Rect{{1280, 0}, {1920, 1080}}), std::nullopt, false},
        {"a small window that says it is maximised", maximised(Rect{{100, 100}, {300, 200}}), std::nullopt, true},
        {"a see-through icon host with no opaque part", seeThrough(wallpaper, {}), workArea, false},
        {"a see-through icon host opaque only at its icons", seeThrough(wallpaper, {Rect{{0, 0}, {90, 90}}}), workArea,
         false},
        {"a see-through icon host opaque all over", seeThrough(wallpaper, {wallpaper}), workArea, true},
        {"an opaque icon host", plain(wallpaper), workArea, true},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so the name is what identifies the failing
    // row.
    for (const auto& c : cases)
        EXPECT_EQ(isFullyCovered(wallpaper, coverOf(c.window, wallpaper, c.workArea)), c.covered) << c.name;
}

} // namespace
} // namespace velmo::gtk
