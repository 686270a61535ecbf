#include "app/wallpaper_app.hpp"
#include "support/log.hpp"
#include "surface/wallpaper_surface.hpp"

namespace velmo {
namespace {

constexpr double firstRunNoteDelay = 0.6;

const char* text(bool value) { return value ? "true" : "false"; }

} // namespace

void WallpaperApp::applicationDidFinishLaunching() {
    log("launch " + version() + " from " + platform_.bundle.bundlePath().string() + " view " + cameraView_ +
        " paused " + text(userPaused_) + " login " + text(atLogin_));

    // Without a screen this copy cannot take over, so the running copies are left alone.
    const auto screens = platform_.windowServer.screens();
    if (screens.empty()) {
        platform_.application.terminate();
        return;
    }
    if (!quitOtherCopies()) return;

    first_.screen = screens.front();
    buildWallpaper(first_, *this, *this);
    for (const auto& screen : otherScreensCovered(screens)) addWallpaper(screen);

    buildStatusMenu();
    observeNewerCopies();
    observeSystem();
    observeDisplay();

    for (ScreenWallpaper* wallpaper : wallpapers()) showAndLoad(*wallpaper);

    if (!atLogin_) platform_.runLoop.runAfter(firstRunNoteDelay, [this] { tellItIsOn(false); });
}

bool WallpaperApp::applicationShouldHandleReopen(bool) {
    log("reopened");
    for (ScreenWallpaper* wallpaper : wallpapers())
        if (wallpaper->window) wallpaper->window->window().orderFrontRegardless();
    refreshRate();
    // An alert already waiting for the user (the note, an update's, the login item's) comes forward
    // instead of a second one on top of it.
    if (platform_.alerts.isShowingAlert()) platform_.application.activateIgnoringOtherApps(true);
    else tellItIsOn(true);
    return true;
}

} // namespace velmo
