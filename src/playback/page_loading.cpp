#include "app/wallpaper_app.hpp"
#include "support/log.hpp"

namespace velmo {

void WallpaperApp::reload() {
    for (ScreenWallpaper* wallpaper : wallpapers()) {
        wallpaper->recovery.reset();
        loadEntry(*wallpaper);
    }
}

void WallpaperApp::didFinishNavigation() { didFinishNavigation(first_); }

void WallpaperApp::didFinishNavigation(ScreenWallpaper& wallpaper) {
    wallpaper.appliedRate.reset();
    refreshRate();
}

void WallpaperApp::didFailNavigation(const platform::Error& error) { didFailNavigation(first_, error); }

void WallpaperApp::didFailNavigation(ScreenWallpaper& wallpaper, const platform::Error& error) {
    log("load failed" + screenSuffix(wallpaper) + ": " + error.localizedDescription);
}

void WallpaperApp::didFailProvisionalNavigation(const platform::Error& error) { didFailNavigation(first_, error); }

void WallpaperApp::webContentProcessDidTerminate() { webContentProcessDidTerminate(first_); }

void WallpaperApp::webContentProcessDidTerminate(ScreenWallpaper& wallpaper) {
    log("the page's process stopped" + screenSuffix(wallpaper));
    if (wallpaper.recovery.request(platform_.processInfo.systemUptime())) refreshRate();
}

} // namespace velmo
