/*
 * Turns system events into state changes followed by refreshRate(), which decides rates and
 * reloads from that state. Sleep and session events set a flag that onScreen() reads, and a change
 * of screens first updates the windows. Power, heat and the timer go straight to refreshRate(),
 * which reads their values afresh.
 */
#include "app/wallpaper_app.hpp"

namespace velmo {
namespace {

constexpr double pollInterval = 15.0;

} // namespace

void WallpaperApp::sleepMachine() {
    machineSleeping_ = true;
    refreshRate();
}

void WallpaperApp::wakeMachine() {
    // Clears only its own flag: if the displays still sleep, onScreen() stays false and the rate
    // stays 0 until wakeDisplay().
    machineSleeping_ = false;
    refreshRate();
}

void WallpaperApp::sleepDisplay() {
    displaysSleeping_ = true;
    refreshRate();
}

void WallpaperApp::wakeDisplay() {
    displaysSleeping_ = false;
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

// No flag to keep here: onScreen() asks the window for its occlusion state each time.
void WallpaperApp::windowDidChangeOcclusionState() { refreshRate(); }

void WallpaperApp::resizeDisplay() {
    const auto screens = platform_.windowServer.screens();
    if (!screens.empty()) {
        // Stored before coverScreens(), which compares entry URLs built from the stored frames;
        // with an old frame it could miss a needed load.
        first_.screen = screens.front();
        first_.window->window().setFrame(screens.front().frame, true);
    }
    coverScreens(screens);
    refreshRate();
}

void WallpaperApp::observeSystem() {
    using platform::SystemEvent;
    using Handler = void (WallpaperApp::*)();
    struct Subscription {
        SystemEvent event;
        Handler handler;
    };
    static constexpr Subscription subscriptions[] = {
        {SystemEvent::machineWillSleep, &WallpaperApp::sleepMachine},
        {SystemEvent::displaysDidSleep, &WallpaperApp::sleepDisplay},
        {SystemEvent::machineDidWake, &WallpaperApp::wakeMachine},
        {SystemEvent::displaysDidWake, &WallpaperApp::wakeDisplay},
        {SystemEvent::sessionDidResignActive, &WallpaperApp::resignSession},
        {SystemEvent::sessionDidBecomeActive, &WallpaperApp::activateSession},
        {SystemEvent::screensDidChange, &WallpaperApp::resizeDisplay},
    };
    for (const Subscription& subscription : subscriptions)
        platform_.systemEvents.subscribe(subscription.event,
                                         [this, handler = subscription.handler] { (this->*handler)(); });

    // The platform may report power and thermal changes on another thread; the governor runs on the main one.
    for (const auto event : {SystemEvent::powerStateDidChange, SystemEvent::thermalStateDidChange})
        platform_.systemEvents.subscribe(
            event, [this] { platform::performOnMainThread(platform_.runLoop, [this] { refreshRate(); }); });
}

void WallpaperApp::observeDisplay() {
    // Lets a stopped page whose reload was refused be tried again without waiting for a system
    // event.
    powerTimer_ = platform_.runLoop.scheduleTimer(pollInterval, true, [this] { refreshRate(); });
}

} // namespace velmo
