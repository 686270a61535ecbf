/*
 * Applies the settings that make a window behave as a desktop background, one setter after
 * another.
 */
#include "surface/wallpaper_surface.hpp"

namespace velmo {

void applyWallpaperWindowSettings(platform::Window& window, const std::string& title, platform::WindowLevel level,
                                  platform::WindowDelegate& delegate) {
    window.setTitle(title);
    window.setBackgroundColor(wallpaperBackgroundColor);
    // WallpaperWindow owns its window through a unique_ptr, so closing must not release it too.
    window.setReleasedWhenClosed(false);
    window.setIgnoresMouseEvents(true);
    window.setCollectionBehavior(wallpaperCollectionBehavior);
    window.setLevel(level);
    window.setDelegate(&delegate);
}

} // namespace velmo
