#include "app/wallpaper_app.hpp"
#include "support/log.hpp"

namespace velmo {

void WallpaperApp::reload() {
    recovery_.reset();
    appliedRate_.reset();
    viewer_->loadRequest(entryRequest());
}

void WallpaperApp::didFinishNavigation() {
    appliedRate_.reset();
    refreshRate();
}

void WallpaperApp::didFailNavigation(const platform::Error& error) {
    log("load failed: " + error.localizedDescription);
}

void WallpaperApp::didFailProvisionalNavigation(const platform::Error& error) { didFailNavigation(error); }

void WallpaperApp::webContentProcessDidTerminate() {
    log("the page's process stopped");
    if (recovery_.request(platform_.processInfo.systemUptime())) refreshRate();
}

} // namespace velmo
