/*
 * Turns one window into the rectangles it hides, unclipped: its declared opaque parts, the whole
 * wallpaper or its own area.
 */
#include "platform/gtk/window/occlusion_geometry.hpp"

namespace velmo::gtk {

std::vector<platform::Rect> coverOf(const WindowInFront& window, platform::Rect wallpaper,
                                    std::optional<platform::Rect> workArea) {
    if (window.seeThrough) return window.opaque;
    // The centre decides, so a window maximised on a neighbouring screen yields just its own area.
    const bool onWallpapersScreen = contains(wallpaper, centre(window.area));
    const bool fillsWorkArea =
        workArea && workArea->size.width > 0 && workArea->size.height > 0 && contains(window.area, *workArea);
    if (onWallpapersScreen && (window.maximisedBothWays || fillsWorkArea)) return {wallpaper};
    return {window.area};
}

} // namespace velmo::gtk
