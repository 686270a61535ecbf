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
    const platform::Rect frame = screens.front();

    window_ = std::make_unique<WallpaperWindow>(platform_.windowServer, frame, platform::window_style::borderless);
    applyWallpaperWindowSettings(window_->window(), name_, wallpaperLevel_, *this);

    viewer_ = makeWallpaperView(platform_.webViews, platform::Rect{{0, 0}, frame.size}, handler_);
    viewer_->setNavigationDelegate(this);
    window_->window().setContentView(*viewer_);

    buildStatusMenu();
    observeNewerCopies();
    observeSystem();
    observeDisplay();

    window_->window().orderFrontRegardless();
    appliedRate_.reset();
    viewer_->loadRequest(entryRequest());

    if (!atLogin_) platform_.runLoop.runAfter(firstRunNoteDelay, [this] { tellItIsOn(false); });
}

bool WallpaperApp::applicationShouldHandleReopen(bool) {
    log("reopened");
    if (window_) window_->window().orderFrontRegardless();
    refreshRate();
    tellItIsOn(true);
    return true;
}

} // namespace velmo
