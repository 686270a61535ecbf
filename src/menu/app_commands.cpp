/*
 * Handles the menu commands for updates, opening at login and quitting, each acting directly on
 * the platform services.
 */
#include "app/wallpaper_app.hpp"
#include "menu/update_switch.hpp"

namespace velmo {

void WallpaperApp::toggleUpdates() {
    if (!updater_) return;
    auto& updater = updater_->updater();
    // Both settings get the same value, so they end up in step.
    const bool on = !bothUpdateSettingsOn(updater);
    updater.setAutomaticallyChecksForUpdates(on);
    updater.setAutomaticallyDownloadsUpdates(on);
}

void WallpaperApp::toggleLogin() {
    auto& service = platform_.loginItems;
    const auto failure =
        service.status() == platform::LoginItemStatus::enabled ? service.unregisterItem() : service.registerItem();
    if (failure) {
        platform_.alerts.runModal(platform::Alert{"Open at Login", failure->localizedDescription, {}, false, {}});
        return;
    }
    // Registering can succeed and still need the user's consent, so the settings page is opened.
    if (service.status() == platform::LoginItemStatus::requiresApproval) service.openSystemSettingsLoginItems();
}

void WallpaperApp::quit() { platform_.application.terminate(); }

} // namespace velmo
