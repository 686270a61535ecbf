/*
 * Raises the wallpaper windows for a moment and puts them back by a one-shot timer, and flips the
 * stored pause. Each of these changes ends in refreshRate, after the new state is in place.
 */
#include "app/settings_keys.hpp"
#include "app/wallpaper_app.hpp"

namespace velmo {
namespace {

constexpr double peekDuration = 4.0;

} // namespace

void WallpaperApp::peek() {
    // A second peek restarts the wait: peeks at 0 and 3 lower the windows at 7, where the first
    // timer would have lowered them at 4.
    if (peekTimer_) peekTimer_->invalidate();
    for (ScreenWallpaper* wallpaper : wallpapers()) {
        wallpaper->window->window().setLevel(platform::floatingWindowLevel);
        wallpaper->window->window().orderFrontRegardless();
    }
    refreshRate();
    peekTimer_ = platform_.runLoop.scheduleTimer(peekDuration, false, [this] { restoreLevelAfterPeek(); });
}

void WallpaperApp::restoreLevelAfterPeek() {
    for (ScreenWallpaper* wallpaper : wallpapers()) {
        wallpaper->window->window().setLevel(wallpaperLevel_);
        wallpaper->window->window().orderFrontRegardless();
    }
    refreshRate();
}

void WallpaperApp::togglePause() {
    userPaused_ = !userPaused_;
    platform_.userDefaults.setBool(settings_key::wallpaperPaused, userPaused_);
    refreshRate();
}

} // namespace velmo
