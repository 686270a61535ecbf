#include "app/settings_keys.hpp"
#include "app/wallpaper_app.hpp"

namespace velmo {
namespace {

constexpr double peekDuration = 4.0;

} // namespace

void WallpaperApp::peek() {
    if (peekTimer_) peekTimer_->invalidate();
    window_->window().setLevel(platform::floatingWindowLevel);
    window_->window().orderFrontRegardless();
    refreshRate();
    peekTimer_ = platform_.runLoop.scheduleTimer(peekDuration, false, [this] { restoreLevelAfterPeek(); });
}

void WallpaperApp::restoreLevelAfterPeek() {
    window_->window().setLevel(wallpaperLevel_);
    window_->window().orderFrontRegardless();
    refreshRate();
}

void WallpaperApp::togglePause() {
    userPaused_ = !userPaused_;
    platform_.userDefaults.setBool(settings_key::wallpaperPaused, userPaused_);
    refreshRate();
}

} // namespace velmo
