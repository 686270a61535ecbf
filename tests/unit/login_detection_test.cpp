#include <gtest/gtest.h>

#include "app/wallpaper_app.hpp"
#include "fake/fake_platform.hpp"

namespace velmo {
namespace {

using platform::fourCharCode;

TEST(LoginDetection, LaunchEventOrEarlyUptimeMeansLogin) {
    const platform::LaunchEvent loginItemEvent{{{fourCharCode("prdt"), fourCharCode("lgit")}}};
    const platform::LaunchEvent openedByUser{{{fourCharCode("prdt"), fourCharCode("aevt")}}};
    const platform::LaunchEvent otherKeyword{{{fourCharCode("ppsn"), fourCharCode("lgit")}}};
    struct Case {
        double uptime;
        std::optional<platform::LaunchEvent> event;
        bool atLogin;
    };
    const Case cases[] = {
        {179.9, std::nullopt, true},          {180.0, std::nullopt, false},  {181.0, std::nullopt, false},
        {179.9, loginItemEvent, true},        {180.0, loginItemEvent, true}, {181.0, loginItemEvent, true},
        {179.9, openedByUser, true},          {180.0, openedByUser, false},  {181.0, otherKeyword, false},
        {0.0, platform::LaunchEvent{}, true},
    };
    for (const auto& c : cases) {
        fake::FakePlatform fake;
        fake.processInfo.uptimeAtStart = c.uptime;
        fake.application.launchEvent = c.event;
        fake.windowServer.screens_.clear();
        WallpaperApp app(fake.platform());
        fake.application.setDelegate(&app);
        fake.application.run();
        EXPECT_EQ(app.atLogin(), c.atLogin) << "uptime " << c.uptime << (c.event ? " with event" : "");
    }
}

} // namespace
} // namespace velmo
