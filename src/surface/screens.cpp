/*
 * Builds, places, loads and removes the wallpapers, with a window and a web view for each covered
 * screen. The first screen belongs to first_; the others live in otherScreens_, which
 * coverScreens() brings in line with the current screens and the chosen mode. Loading goes through
 * loadEntry(), which resets the page's state and remembers the URL, so that coverScreens() can
 * tell later whether the page is out of date.
 */
#include <algorithm>

#include "app/settings_keys.hpp"
#include "app/wallpaper_app.hpp"
#include "support/log.hpp"
#include "surface/wallpaper_surface.hpp"

namespace velmo {
namespace {

// Matched by name alone, so a screen that moves or changes size keeps its wallpaper and only has
// its frame updated.
bool sameScreen(const platform::Screen& a, const platform::Screen& b) { return a.name == b.name; }

} // namespace

void WallpaperApp::buildWallpaper(ScreenWallpaper& wallpaper, platform::WindowDelegate& windowDelegate,
                                  platform::NavigationDelegate& navigationDelegate) {
    const platform::Rect frame = wallpaper.screen.frame;
    wallpaper.window =
        std::make_unique<WallpaperWindow>(platform_.windowServer, frame, platform::window_style::borderless);
    applyWallpaperWindowSettings(wallpaper.window->window(), name_, wallpaperLevel_, windowDelegate);

    wallpaper.viewer = makeWallpaperView(platform_.webViews, platform::Rect{{0, 0}, frame.size}, handler_);
    wallpaper.viewer->setNavigationDelegate(&navigationDelegate);
    wallpaper.window->window().setContentView(*wallpaper.viewer);
}

void WallpaperApp::addWallpaper(const platform::Screen& screen) {
    // The list holds pointers, so this reference and the one given to the events object stay valid
    // when the vector grows.
    auto& wallpaper = *otherScreens_.emplace_back(std::make_unique<ScreenWallpaper>());
    wallpaper.screen = screen;
    wallpaper.events = std::make_unique<ScreenWallpaperEvents>(*this, wallpaper);
    buildWallpaper(wallpaper, *wallpaper.events, *wallpaper.events);
}

void WallpaperApp::showAndLoad(ScreenWallpaper& wallpaper) {
    wallpaper.window->window().orderFrontRegardless();
    loadEntry(wallpaper);
}

void WallpaperApp::loadEntry(ScreenWallpaper& wallpaper) {
    const auto request = entryRequest(wallpaper);
    // Forgets what was true of the old page: with pageStopped left set, reloadIfStopped() would
    // load the page again on a later pass, and with toldWaiting left set, the next wait would not
    // be logged.
    wallpaper.appliedRate.reset();
    wallpaper.pageStopped = false;
    wallpaper.toldWaiting = false;
    wallpaper.loadedEntry = request.url;
    wallpaper.viewer->loadRequest(request);
}

std::vector<platform::Screen> WallpaperApp::otherScreensCovered(const std::vector<platform::Screen>& screens) const {
    if (screensMode_ == ScreensMode::first || screens.empty()) return {};
    // Screens A, B and C give B and C, as first_ covers A. An empty result makes coverScreens()
    // remove all the other wallpapers.
    return {screens.begin() + 1, screens.end()};
}

void WallpaperApp::coverScreens(const std::vector<platform::Screen>& screens) {
    // No screen at all is a moment within a change (a dock unplugged); the wallpapers wait in place.
    if (screens.empty()) return;
    const auto wanted = otherScreensCovered(screens);

    std::erase_if(otherScreens_, [&](const auto& other) {
        return std::none_of(wanted.begin(), wanted.end(),
                            [&](const auto& screen) { return sameScreen(screen, other->screen); });
    });
    for (const auto& screen : wanted) {
        const auto found = std::find_if(otherScreens_.begin(), otherScreens_.end(),
                                        [&](const auto& other) { return sameScreen(screen, other->screen); });
        if (found == otherScreens_.end()) {
            addWallpaper(screen);
            // In span mode this page's part may change when a later screen is added; the last loop
            // then loads it again.
            showAndLoad(*otherScreens_.back());
        } else if ((*found)->screen.frame != screen.frame) {
            (*found)->screen = screen;
            (*found)->window->window().setFrame(screen.frame, true);
        }
    }
    // A part of one picture depends on every screen: a page whose part moved is loaded again.
    for (ScreenWallpaper* wallpaper : wallpapers())
        if (wallpaper->loadedEntry != entryRequest(*wallpaper).url) loadEntry(*wallpaper);
}

void WallpaperApp::chooseScreens(ScreensMode mode) {
    platform_.userDefaults.setString(settings_key::wallpaperScreens, std::string(screensModeName(mode)));
    if (mode == screensMode_) return;
    // Set before coverScreens(), which reads the mode both to pick the screens and to build each
    // URL.
    screensMode_ = mode;
    log("screens " + std::string(screensModeName(mode)));
    coverScreens(platform_.windowServer.screens());
    refreshRate();
}

} // namespace velmo
