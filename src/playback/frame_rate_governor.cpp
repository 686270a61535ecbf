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

bool WallpaperApp::onScreen() const {
    return !machineSleeping_ && !displaysSleeping_ && sessionActive_ && window_ &&
           (window_->window().occlusionState() & platform::occlusion_state::visible) != 0;
}

platform::UrlRequest WallpaperApp::entryRequest() const {
    return platform::UrlRequest{wallpaperEntryURL(cameraView_), platform::RequestCachePolicy::useProtocolCachePolicy,
                                60};
}

void WallpaperApp::refreshRate() {
    if (!viewer_) return;

    const int ceiling = isConstrained(platform_) ? constrainedRate : fullRate;
    const bool visible = onScreen();
    const int rate = !userPaused_ && visible ? ceiling : stoppedRate;

    if (appliedRate_ != rate) {
        std::string line = "rate " + std::to_string(rate);
        if (userPaused_) line += " (paused in menu)";
        if (!visible) line += " (not on screen)";
        log(line);
        appliedRate_ = rate;
        viewer_->evaluateJavaScript("window.__wallpaperSetRate?.(" + std::to_string(rate) + ")");
    }

    if (recovery_.consume(onScreen(), platform_.processInfo.systemUptime())) {
        log("reloading after the page stopped");
        appliedRate_.reset();
        viewer_->loadRequest(entryRequest());
    }
}

} // namespace velmo
