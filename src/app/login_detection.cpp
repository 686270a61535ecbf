#include "app/wallpaper_app.hpp"

namespace velmo {
namespace {

// A launch this soon after the machine started counts as a launch at login, whoever started it.
constexpr double loginUptimeThreshold = 180.0;

} // namespace

void WallpaperApp::applicationWillFinishLaunching() {
    if (platform_.application.launchedAtLogin()) {
        atLogin_ = true;
        return;
    }
    atLogin_ = platform_.processInfo.systemUptime() < loginUptimeThreshold;
}

} // namespace velmo
