#include "app/wallpaper_app.hpp"

#include "app/settings_keys.hpp"

#include <algorithm>

namespace velmo {
namespace {

constexpr const char* defaultCameraView = "shot";

// A view is named by a word or two; a longer text names none the scene has, and it would run through
// every launch line, so the page gets the default view instead.
constexpr std::size_t longestCameraView = 64;

std::string cameraViewFrom(std::optional<std::string> stored) {
    if (!stored || stored->size() > longestCameraView) return defaultCameraView;
    return std::move(*stored);
}

} // namespace

WallpaperApp::WallpaperApp(platform::Platform& platform)
    : platform_(platform), handler_(platform.bundle), name_(platform::displayName(platform.bundle)),
      pauseItem_(std::make_shared<platform::MenuItem>()), loginItem_(std::make_shared<platform::MenuItem>()),
      cameraView_(cameraViewFrom(platform.userDefaults.stringForKey(settings_key::wallpaperView))),
      screensMode_(screensModeNamed(platform.userDefaults.stringForKey(settings_key::wallpaperScreens).value_or(""))
                       .value_or(ScreensMode::first)),
      userPaused_(platform.userDefaults.boolForKey(settings_key::wallpaperPaused).value_or(false)),
      updater_(platform.updaters ? platform.updaters->makeStandardUpdaterController(true) : nullptr),
      autoItem_(std::make_shared<platform::MenuItem>()),
      wallpaperLevel_(platform.windowServer.windowLevelForKey(platform::WindowLevelKey::desktopIcon) - 1) {}

std::vector<ScreenWallpaper*> WallpaperApp::wallpapers() {
    std::vector<ScreenWallpaper*> all{&first_};
    for (const auto& other : otherScreens_) all.push_back(other.get());
    return all;
}

std::vector<const ScreenWallpaper*> WallpaperApp::wallpapers() const {
    std::vector<const ScreenWallpaper*> all{&first_};
    for (const auto& other : otherScreens_) all.push_back(other.get());
    return all;
}

std::string WallpaperApp::version() const { return platform_.bundle.version().value_or(""); }

} // namespace velmo
