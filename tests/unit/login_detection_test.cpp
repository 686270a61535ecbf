/*
 * Runs the app once per case and checks that it takes a launch for one at login when it was
 * started as a login item or less than 180 s after the machine came up.
 */
#include <gtest/gtest.h>

#include "app/wallpaper_app.hpp"
#include "fake/fake_platform.hpp"

namespace velmo {
namespace {

TEST(LoginDetection, LoginItemLaunchOrEarlyUptimeMeansLogin) {
    struct Case {
        double uptime;
        bool asLoginItem;
        bool atLogin;
    };
    const Case cases[] = {
        {179.9, false, true}, {180.0, false, false}, {181.0, false, false}, {0.0, false, true},
        {179.9, true, true},  {180.0, true, true},   {181.0, true, true},
    };
    for (const auto& c : cases) {
        fake::FakePlatform fake;
        fake.processInfo.uptimeAtStart = c.uptime;
        fake.application.launchedAsLoginItem = c.asLoginItem;
        // Without a screen the launch stops before building a window, yet the login question has
        // already been answered.
        fake.windowServer.screens_.clear();
        WallpaperApp app(fake.platform());
        fake.application.setDelegate(&app);
        fake.application.run();
        EXPECT_EQ(app.atLogin(), c.atLogin) << "uptime " << c.uptime << (c.asLoginItem ? " as a login item" : "");
    }
}

} // namespace
} // namespace velmo
