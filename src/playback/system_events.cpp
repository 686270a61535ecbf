#include "app/wallpaper_app.hpp"

namespace velmo {
namespace {

constexpr double pollInterval = 15.0;

} // namespace

void WallpaperApp::sleepDisplay() {
    screenSleeping_ = true;
    refreshRate();
}

void WallpaperApp::wakeDisplay() {
    screenSleeping_ = false;
    refreshRate();
}

void WallpaperApp::resignSession() {
    sessionActive_ = false;
    refreshRate();
}

void WallpaperApp::activateSession() {
    sessionActive_ = true;
    refreshRate();
}

void WallpaperApp::windowDidChangeOcclusionState() { refreshRate(); }

void WallpaperApp::resizeDisplay() {
    const auto screens = platform_.windowServer.screens();
    if (!screens.empty()) (*window_)->setFrame(screens.front(), true);
    refreshRate();
}

void WallpaperApp::observeSystem() {
    namespace names = platform::notification_names;
    using Handler = void (WallpaperApp::*)();
    struct Registration {
        platform::NotificationCenter& center;
        std::string_view name;
        Handler handler;
    };
    const Registration registrations[] = {
        {platform_.workspaceNotifications, names::workspaceWillSleep, &WallpaperApp::sleepDisplay},
        {platform_.workspaceNotifications, names::workspaceScreensDidSleep, &WallpaperApp::sleepDisplay},
        {platform_.workspaceNotifications, names::workspaceDidWake, &WallpaperApp::wakeDisplay},
        {platform_.workspaceNotifications, names::workspaceScreensDidWake, &WallpaperApp::wakeDisplay},
        {platform_.workspaceNotifications, names::workspaceSessionDidResignActive, &WallpaperApp::resignSession},
        {platform_.workspaceNotifications, names::workspaceSessionDidBecomeActive, &WallpaperApp::activateSession},
        {platform_.defaultNotifications, names::applicationDidChangeScreenParameters, &WallpaperApp::resizeDisplay},
        {platform_.defaultNotifications, names::processInfoPowerStateDidChange, &WallpaperApp::refreshRate},
        {platform_.defaultNotifications, names::processInfoThermalStateDidChange, &WallpaperApp::refreshRate},
    };
    for (const auto& registration : registrations) {
        // Power and thermal changes may be posted on another thread; the handlers run on the main one.
        registration.center.addObserver(std::string(registration.name), std::nullopt,
                                        [this, handler = registration.handler](const platform::Notification&) {
                                            platform::performOnMainThread(platform_.runLoop,
                                                                          [this, handler] { (this->*handler)(); });
                                        });
    }
}

void WallpaperApp::observeDisplay() {
    powerTimer_ = platform_.runLoop.scheduleTimer(pollInterval, true,
                                                  [this] { platform_.runLoop.runOnMain([this] { refreshRate(); }); });
}

} // namespace velmo
