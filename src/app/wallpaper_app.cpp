#include "app/wallpaper_app.hpp"

namespace velmo {
namespace {

constexpr std::string_view wallpaperViewKey = "wallpaperView";
constexpr std::string_view wallpaperPausedKey = "wallpaperPaused";
constexpr const char* defaultCameraView = "shot";

} // namespace

WallpaperApp::WallpaperApp(platform::Platform& platform)
    : platform_(platform), handler_(platform.bundle), name_(platform::displayName(platform.bundle)),
      pauseItem_(std::make_shared<platform::MenuItem>()), loginItem_(std::make_shared<platform::MenuItem>()),
      cameraView_(platform.userDefaults.stringForKey(wallpaperViewKey).value_or(defaultCameraView)),
      userPaused_(platform.userDefaults.boolForKey(wallpaperPausedKey)),
      updater_(platform.updaters.makeStandardUpdaterController(true)),
      autoItem_(std::make_shared<platform::MenuItem>()),
      wallpaperLevel_(platform.windowServer.windowLevelForKey(platform::WindowLevelKey::desktopIcon) - 1) {}

std::string WallpaperApp::version() const {
    return platform::textValue(platform_.bundle.objectForInfoDictionaryKey(platform::shortVersionKey)).value_or("");
}

} // namespace velmo
