#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/screen_wallpaper.hpp"
#include "app/screens_mode.hpp"
#include "assets/orvane_scheme_handler.hpp"
#include "platform/platform.hpp"
#include "playback/recovery_policy.hpp"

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
    bool applicationPerformAction(std::string_view action, std::string_view parameter) override;

    // Frame-rate governor and the events that drive it (playback/)
    void refreshRate();
    void sleepMachine();
    void wakeMachine();
    void sleepDisplay();
    void wakeDisplay();
    void resignSession();
    void activateSession();
    void resizeDisplay();
    // The first screen's window and page report to the controller itself; every other screen's
    // through its ScreenWallpaperEvents, to the overloads that name the screen.
    void windowDidChangeOcclusionState() override;
    // Tells the user once which desktop program hides the wallpaper and how to let it through (menu/).
    void windowIsHiddenByDesktopProgram(const std::string& program) override;

    // Page loading (playback/)
    void reload();
    void didFinishNavigation() override;
    void didFailNavigation(const platform::Error& error) override;
    void didFailProvisionalNavigation(const platform::Error& error) override;
    void webContentProcessDidTerminate() override;
    void didFinishNavigation(ScreenWallpaper& wallpaper);
    void didFailNavigation(ScreenWallpaper& wallpaper, const platform::Error& error);
    void webContentProcessDidTerminate(ScreenWallpaper& wallpaper);

    // Which screens the wallpaper covers (surface/)
    void chooseScreens(ScreensMode mode);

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
    std::optional<int> appliedRate() const { return first_.appliedRate; }
    // The reload budget of the first screen's web process.
    RecoveryPolicy recovery() const;
    bool atLogin() const { return atLogin_; }
    platform::WindowLevel wallpaperLevel() const { return wallpaperLevel_; }
    const OrvaneSchemeHandler& handler() const { return handler_; }
    WallpaperWindow* window() const { return first_.window.get(); }
    ScreensMode screensMode() const { return screensMode_; }
    // The first screen's wallpaper, then the others'.
    std::vector<const ScreenWallpaper*> wallpapers() const;

private:
    void buildStatusMenu();
    void observeNewerCopies();
    void observeSystem();
    void observeDisplay();
    std::vector<ScreenWallpaper*> wallpapers();
    void buildWallpaper(ScreenWallpaper& wallpaper, platform::WindowDelegate& windowDelegate,
                        platform::NavigationDelegate& navigationDelegate);
    void addWallpaper(const platform::Screen& screen);
    // The screens besides the first that the mode covers.
    std::vector<platform::Screen> otherScreensCovered(const std::vector<platform::Screen>& screens) const;
    // Gives every screen the mode asks for its wallpaper and takes it from screens gone or left out.
    void coverScreens(const std::vector<platform::Screen>& screens);
    void showAndLoad(ScreenWallpaper& wallpaper);
    void loadEntry(ScreenWallpaper& wallpaper);
    void refreshRate(ScreenWallpaper& wallpaper, int ceiling);
    // Loads a stopped page again once it can be seen and its web process's budget allows.
    void reloadIfStopped(ScreenWallpaper& wallpaper);
    RecoveryPolicy& reloadBudget(const ScreenWallpaper& wallpaper);
    bool onScreen(const ScreenWallpaper& wallpaper) const;
    // Whether refreshRate gives some wallpaper a rate above zero.
    bool anyWallpaperPlays() const;
    // " on HDMI-1" while there is more than one wallpaper; nothing with one.
    std::string screenSuffix(const ScreenWallpaper& wallpaper) const;
    platform::UrlRequest entryRequest(const ScreenWallpaper& wallpaper) const;
    void buildScreensMenu(platform::Menu& menu);
    void restoreLevelAfterPeek();

    platform::Platform& platform_;

    OrvaneSchemeHandler handler_;
    const std::string name_;
    // The first screen's window, view and applied rate.
    ScreenWallpaper first_;
    std::vector<std::unique_ptr<ScreenWallpaper>> otherScreens_;
    // By web process (WebView::webProcessKey): one stop of a process that serves several screens is
    // one stop against its budget, and a screen's wallpaper made again keeps the budget it had.
    std::map<std::uintptr_t, RecoveryPolicy> reloadBudgets_;
    std::unique_ptr<platform::StatusItem> statusItem_;
    const std::shared_ptr<platform::MenuItem> pauseItem_;
    const std::shared_ptr<platform::MenuItem> loginItem_;
    std::string cameraView_;
    ScreensMode screensMode_;
    bool userPaused_;
    // Apart, because each ends only with its own wake: the machine can resume with its displays still dark.
    bool machineSleeping_ = false;
    bool displaysSleeping_ = false;
    bool sessionActive_ = true;
    std::shared_ptr<platform::Timer> powerTimer_;
    // None when the platform offers no update framework; the menu then has no update entries.
    const std::unique_ptr<platform::UpdaterController> updater_;
    const std::shared_ptr<platform::MenuItem> autoItem_;
    std::vector<std::pair<ScreensMode, std::shared_ptr<platform::MenuItem>>> screensItems_;
    bool atLogin_ = false;
    std::shared_ptr<platform::Timer> peekTimer_;
    const platform::WindowLevel wallpaperLevel_;
    // The desktop programs already named to the user as hiding the wallpaper, each screen's window alike.
    std::set<std::string> coversTold_;
};

} // namespace velmo
