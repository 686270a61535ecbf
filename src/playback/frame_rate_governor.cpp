/*
 * Works out the frame rate each wallpaper should run at and sends it to the page when it changes.
 * Other methods of WallpaperApp update the sleep, session and window state and then call
 * refreshRate(), which picks one ceiling for the whole pass and drops it to 0 for a wallpaper that
 * is paused or off screen. The same pass reloads pages whose process has stopped.
 */
#include <algorithm>

#include "app/wallpaper_app.hpp"
#include "support/log.hpp"
#include "surface/wallpaper_surface.hpp"

namespace velmo {
namespace {

constexpr int fullRate = 60;
constexpr int constrainedRate = 30;
constexpr int stoppedRate = 0;

bool isConstrained(const platform::Platform& platform) {
    const bool onBattery = platform.powerSources.onBattery() == platform::OnBattery::yes;
    const int thermal = platform.processInfo.thermalState();
    return platform.processInfo.isLowPowerModeEnabled() || onBattery || thermal == platform::thermal_state::serious ||
           thermal == platform::thermal_state::critical;
}

} // namespace

// Ignores userPaused_, so a paused wallpaper that can be seen counts as on screen and its stopped
// page can still be reloaded. The occlusion state is a bit mask, hence the & test.
bool WallpaperApp::onScreen(const ScreenWallpaper& wallpaper) const {
    return !machineSleeping_ && !displaysSleeping_ && sessionActive_ && wallpaper.window &&
           (wallpaper.window->window().occlusionState() & platform::occlusion_state::visible) != 0;
}

bool WallpaperApp::anyWallpaperPlays() const {
    if (userPaused_) return false;
    const auto all = wallpapers();
    return std::any_of(all.begin(), all.end(),
                       [this](const ScreenWallpaper* wallpaper) { return onScreen(*wallpaper); });
}

std::string WallpaperApp::screenSuffix(const ScreenWallpaper& wallpaper) const {
    return otherScreens_.empty() ? "" : " on " + wallpaper.screen.name;
}

platform::UrlRequest WallpaperApp::entryRequest(const ScreenWallpaper& wallpaper) const {
    std::optional<SpanPlacement> span;
    if (screensMode_ == ScreensMode::span && !otherScreens_.empty()) {
        std::vector<platform::Rect> frames;
        for (const ScreenWallpaper* each : wallpapers()) frames.push_back(each->screen.frame);
        span = spanPlacement(wallpaper.screen.frame, frames);
    }
    return platform::UrlRequest{wallpaperEntryURL(cameraView_, span),
                                platform::RequestCachePolicy::useProtocolCachePolicy, 60};
}

void WallpaperApp::refreshRate() {
    if (!first_.viewer) return;
    // Before the ceiling, which reads the heat that the platform looks at afresh when a wallpaper plays again.
    platform_.processInfo.setWallpaperPlaying(anyWallpaperPlays());
    const int ceiling = isConstrained(platform_) ? constrainedRate : fullRate;
    for (ScreenWallpaper* wallpaper : wallpapers()) refreshRate(*wallpaper, ceiling);
}

void WallpaperApp::refreshRate(ScreenWallpaper& wallpaper, int ceiling) {
    const bool visible = onScreen(wallpaper);
    const int rate = !userPaused_ && visible ? ceiling : stoppedRate;
    // An empty appliedRate differs from every number, 0 included, so a page loaded anew is sent
    // its rate even if the value is the same as before. Otherwise 60 after 60 sends and logs
    // nothing.
    if (wallpaper.appliedRate != rate) {
        std::string line = "rate " + std::to_string(rate) + screenSuffix(wallpaper);
        if (userPaused_) line += " (paused in menu)";
        if (!visible) line += " (not on screen)";
        log(line);
        wallpaper.appliedRate = rate;
        wallpaper.viewer->evaluateJavaScript("window.__wallpaperSetRate?.(" + std::to_string(rate) + ")");
    }
    // Outside the if, because a stopped page needs its reload even when its rate has not changed,
    // as on a later try after a refusal.
    reloadIfStopped(wallpaper);
}

} // namespace velmo
