/*
 * Installs the platform before the controller is built, and withdraws delegate and platform after
 * the loop returns, while the controller still exists.
 */
#include "app/main.hpp"

#include "app/wallpaper_app.hpp"

namespace velmo {

int Main::main(platform::Platform& platform) {
    platform::installPlatform(&platform);
    WallpaperApp controller(platform);
    platform.application.setActivationPolicy(platform::ActivationPolicy::accessory);
    platform.application.setDelegate(&controller);
    platform.application.run();
    platform.application.setDelegate(nullptr);
    platform::installPlatform(nullptr);
    return 0;
}

} // namespace velmo
