/*
 * Loads wallpaper pages again, on demand or after their web process stopped. A stop marks the page
 * and files a request in the budget kept for that process; refreshRate() then leads to
 * reloadIfStopped(), which loads the page if it is on screen and the budget allows. When a load
 * finishes, the rate is sent again.
 */
#include <cmath>

#include "app/wallpaper_app.hpp"
#include "support/log.hpp"

namespace velmo {

// Goes straight to loadEntry(), which asks no budget; the reset gives later stops a full allowance
// again.
void WallpaperApp::reload() {
    for (auto& [process, budget] : reloadBudgets_) budget.reset();
    for (ScreenWallpaper* wallpaper : wallpapers()) {
        wallpaper->stopAlreadyCounted = false;
        loadEntry(*wallpaper);
    }
}

RecoveryPolicy WallpaperApp::recovery() const {
    if (!first_.viewer) return {};
    const auto found = reloadBudgets_.find(first_.viewer->webProcessKey());
    return found == reloadBudgets_.end() ? RecoveryPolicy{} : found->second;
}

RecoveryPolicy& WallpaperApp::reloadBudget(const ScreenWallpaper& wallpaper) {
    return reloadBudgets_[wallpaper.viewer->webProcessKey()];
}

void WallpaperApp::didFinishNavigation() { didFinishNavigation(first_); }

void WallpaperApp::didFinishNavigation(ScreenWallpaper& wallpaper) {
    // The new page has not been told its rate; without the reset, one reloaded at 60 would be
    // skipped as already running at 60.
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
    wallpaper.pageStopped = true;
    // With pages A and B in one process, A's stop files the request and marks B, so B's own notice
    // only clears the mark: one stop costs one reload from the budget.
    if (wallpaper.stopAlreadyCounted) {
        wallpaper.stopAlreadyCounted = false;
    } else {
        // The process's other pages stopped with it; WebKit tells of them one by one, maybe after this
        // page's reload has started a new process.
        const auto process = wallpaper.viewer->webProcessKey();
        for (ScreenWallpaper* other : wallpapers())
            if (other != &wallpaper && other->viewer && !other->pageStopped &&
                other->viewer->webProcessKey() == process)
                other->stopAlreadyCounted = true;
        reloadBudget(wallpaper).request(platform_.processInfo.systemUptime());
    }
    refreshRate();
}

void WallpaperApp::reloadIfStopped(ScreenWallpaper& wallpaper) {
    // An off-screen page keeps pageStopped, so a later refreshRate() tries again once it can be
    // seen.
    if (!wallpaper.pageStopped || !onScreen(wallpaper)) return;
    RecoveryPolicy& budget = reloadBudget(wallpaper);
    const double now = platform_.processInfo.systemUptime();
    // Not pending: the stop was counted when another page of the same process was reloaded after it.
    if (budget.pending && !budget.consume(true, now)) {
        if (!wallpaper.toldWaiting) {
            wallpaper.toldWaiting = true;
            // Rounded up: a window begun at 1000 ends at 1600, so at 1100.5 the 499.5 s left are
            // logged as 500.
            const auto seconds = static_cast<long long>(std::ceil(budget.refusedUntil() - now));
            log("the page" + screenSuffix(wallpaper) + " waits until " + std::to_string(seconds) +
                " s from now to reload (" + std::to_string(RecoveryPolicy::reloadsPerWindow) + " reloads in " +
                std::to_string(static_cast<int>(RecoveryPolicy::windowLength)) + " s are spent)");
        }
        return;
    }
    log("reloading after the page stopped" + screenSuffix(wallpaper));
    loadEntry(wallpaper);
}

} // namespace velmo
