/*
 * Passes page events on with this screen's wallpaper, while occlusion and a hiding program go to
 * the controller's calls that name no screen.
 */
#include "app/screen_wallpaper.hpp"

#include "app/wallpaper_app.hpp"

namespace velmo {

void ScreenWallpaperEvents::windowDidChangeOcclusionState() { app_.refreshRate(); }

void ScreenWallpaperEvents::windowIsHiddenByDesktopProgram(const std::string& program) {
    app_.windowIsHiddenByDesktopProgram(program);
}

void ScreenWallpaperEvents::didFinishNavigation() { app_.didFinishNavigation(wallpaper_); }

void ScreenWallpaperEvents::didFailNavigation(const platform::Error& error) {
    app_.didFailNavigation(wallpaper_, error);
}

// A load that fails before the page commits is handled exactly like one that fails later.
void ScreenWallpaperEvents::didFailProvisionalNavigation(const platform::Error& error) {
    app_.didFailNavigation(wallpaper_, error);
}

void ScreenWallpaperEvents::webContentProcessDidTerminate() { app_.webContentProcessDidTerminate(wallpaper_); }

} // namespace velmo
