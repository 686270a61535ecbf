#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/url.hpp"
#include "platform/web_view.hpp"
#include "platform/window.hpp"
#include "surface/wallpaper_window.hpp"

namespace velmo {

class WallpaperApp;
struct ScreenWallpaper;

// Hands one screen's window and page events to the controller, naming the screen they come from.
class ScreenWallpaperEvents final : public platform::WindowDelegate, public platform::NavigationDelegate {
public:
    ScreenWallpaperEvents(WallpaperApp& app, ScreenWallpaper& wallpaper) : app_(app), wallpaper_(wallpaper) {}

    void windowDidChangeOcclusionState() override;
    void windowIsHiddenByDesktopProgram(const std::string& program) override;
    void didFinishNavigation() override;
    void didFailNavigation(const platform::Error& error) override;
    void didFailProvisionalNavigation(const platform::Error& error) override;
    void webContentProcessDidTerminate() override;

private:
    WallpaperApp& app_;
    ScreenWallpaper& wallpaper_;
};

// The wallpaper of one screen: its desktop window, its web view, the rate its page was told last and
// whether its page waits to be loaded again after its web process stopped. The reload budget belongs
// to the web process, which several screens' views may share (see WallpaperApp).
struct ScreenWallpaper {
    platform::Screen screen;
    std::unique_ptr<WallpaperWindow> window;
    std::unique_ptr<platform::WebView> viewer;
    std::optional<int> appliedRate;
    bool pageStopped = false;
    bool toldWaiting = false; // the log said the stopped page waits for the budget
    // Another view's stop told of the process this one shares: this view's own stop is the same one.
    bool stopAlreadyCounted = false;
    std::optional<platform::Url> loadedEntry; // the entry URL last loaded, to load again when it changes
    // Where the events go for every screen but the first, whose events the controller receives itself.
    std::unique_ptr<ScreenWallpaperEvents> events;
};

} // namespace velmo
