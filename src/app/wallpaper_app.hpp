#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "assets/orvane_scheme_handler.hpp"
#include "platform/platform.hpp"
#include "playback/recovery_policy.hpp"
#include "surface/wallpaper_window.hpp"

namespace velmo {

// The one controller: it owns every piece of the application's state and receives every callback
// of the platform. Its operations are defined next to the subsystem they belong to.
class WallpaperApp final : public platform::ApplicationDelegate,
                           public platform::WindowDelegate,
                           public platform::NavigationDelegate,
                           public platform::MenuDelegate {
public:
    explicit WallpaperApp(platform::Platform& platform);

    // Launch (app/)
    void applicationWillFinishLaunching() override;
    void applicationDidFinishLaunching() override;
    bool applicationShouldHandleReopen(bool hasVisibleWindows) override;
    bool applicationPerformAction(std::string_view action) override;

    // Frame-rate governor and the events that drive it (playback/)
    void refreshRate();
    void sleepMachine();
    void wakeMachine();
    void sleepDisplay();
    void wakeDisplay();
    void resignSession();
    void activateSession();
    void resizeDisplay();
    void windowDidChangeOcclusionState() override;

    // Page loading (playback/)
    void reload();
    void didFinishNavigation() override;
    void didFailNavigation(const platform::Error& error) override;
    void didFailProvisionalNavigation(const platform::Error& error) override;
    void webContentProcessDidTerminate() override;

    // Menu commands (menu/)
    void menuWillOpen(platform::Menu& menu) override;
    void peek();
    void togglePause();
    void toggleLogin();
    void toggleUpdates();
    void quit();
    void tellItIsOn(bool again);

    // Single instance (support/)
    // False when a copy that started later already runs: this one is then on its way out.
    bool quitOtherCopies();
    void newerCopyStarted(const platform::Notification& notification);
    std::string version() const;
    static const std::string& quitNote();

    // Read access to the state, for the platform's callers and for tests.
    const std::string& name() const { return name_; }
    const std::string& cameraView() const { return cameraView_; }
    bool userPaused() const { return userPaused_; }
    bool machineSleeping() const { return machineSleeping_; }
    bool displaysSleeping() const { return displaysSleeping_; }
    bool sessionActive() const { return sessionActive_; }
    std::optional<int> appliedRate() const { return appliedRate_; }
    const RecoveryPolicy& recovery() const { return recovery_; }
    bool atLogin() const { return atLogin_; }
    platform::WindowLevel wallpaperLevel() const { return wallpaperLevel_; }
    const OrvaneSchemeHandler& handler() const { return handler_; }
    WallpaperWindow* window() const { return window_.get(); }

private:
    void buildStatusMenu();
    void observeNewerCopies();
    void observeSystem();
    void observeDisplay();
    bool onScreen() const;
    platform::UrlRequest entryRequest() const;
    void restoreLevelAfterPeek();

    platform::Platform& platform_;

    OrvaneSchemeHandler handler_;
    const std::string name_;
    std::unique_ptr<WallpaperWindow> window_;
    std::unique_ptr<platform::WebView> viewer_;
    std::unique_ptr<platform::StatusItem> statusItem_;
    const std::shared_ptr<platform::MenuItem> pauseItem_;
    const std::shared_ptr<platform::MenuItem> loginItem_;
    std::string cameraView_;
    bool userPaused_;
    // Apart, because each ends only with its own wake: the machine can resume with its displays still dark.
    bool machineSleeping_ = false;
    bool displaysSleeping_ = false;
    bool sessionActive_ = true;
    std::optional<int> appliedRate_;
    std::shared_ptr<platform::Timer> powerTimer_;
    RecoveryPolicy recovery_;
    // None when the platform offers no update framework; the menu then has no update entries.
    const std::unique_ptr<platform::UpdaterController> updater_;
    const std::shared_ptr<platform::MenuItem> autoItem_;
    bool atLogin_ = false;
    std::shared_ptr<platform::Timer> peekTimer_;
    const platform::WindowLevel wallpaperLevel_;
};

} // namespace velmo
