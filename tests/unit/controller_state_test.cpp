/*
 * Checks what a WallpaperApp knows and has done right after construction, before any launch. Each
 * test prepares a FakePlatform with stored settings, a bundle or a desktop level, builds the
 * controller on it and reads its accessors. The fake must be prepared first, because the stored
 * settings and the asset folder are expected to show in a newly built controller. The last test
 * goes through Main::main instead and reads the order of the platform calls from the fake's
 * journal.
 */
#include <gtest/gtest.h>

#include "app/main.hpp"
#include "app/wallpaper_app.hpp"
#include "fake/fake_platform.hpp"

namespace velmo {
namespace {

using platform::PropertyValue;

TEST(ControllerState, EmptyDefaultsGiveTheShotViewUnpausedAndIdleFlags) {
    fake::FakePlatform fake;
    WallpaperApp app(fake.platform());

    EXPECT_EQ(app.name(), "Velmo");
    EXPECT_EQ(app.cameraView(), "shot");
    EXPECT_FALSE(app.userPaused());
    EXPECT_FALSE(app.machineSleeping());
    EXPECT_FALSE(app.displaysSleeping());
    EXPECT_TRUE(app.sessionActive());
    EXPECT_EQ(app.appliedRate(), std::nullopt);
    EXPECT_FALSE(app.atLogin());
    EXPECT_EQ(app.window(), nullptr);
    EXPECT_EQ(app.recovery().attempts, 0);
    EXPECT_FALSE(app.recovery().pending);
}

std::string repeated(std::string_view piece, int times) {
    std::string text;
    while (times-- > 0) text += piece;
    return text;
}

TEST(ControllerState, StoredSettingsAreReadUnchanged) {
    // An empty optional leaves its key out of the defaults, which is not the same as storing an
    // empty text or false.
    struct Case {
        const char* label;
        std::optional<PropertyValue> view;
        std::optional<PropertyValue> paused;
        std::string expectedView;
        bool expectedPaused;
    };
    // An absent, non-text or overlong view falls back to "shot", while an empty text is kept as it
    // is. The limit of 64 counts bytes: 33 two-byte letters make 66 bytes and are refused. A
    // stored integer 1 is accepted as true for the pause flag, though an integer 3 is no view.
    const Case cases[] = {
        {"empty view stays empty", PropertyValue{std::string()}, std::nullopt, "", false},
        {"named view", PropertyValue{std::string("wide")}, PropertyValue{true}, "wide", true},
        {"odd text kept", PropertyValue{std::string("a+b&c=d #%é")}, PropertyValue{false}, "a+b&c=d #%é", false},
        {"non-text view is absent", PropertyValue{std::int64_t{3}}, PropertyValue{std::int64_t{1}}, "shot", true},
        {"a 64-byte view is kept", PropertyValue{std::string(64, 'v')}, std::nullopt, std::string(64, 'v'), false},
        {"a longer view is unknown", PropertyValue{std::string(65, 'v')}, std::nullopt, "shot", false},
        {"bytes count, not letters", PropertyValue{repeated("\xC3\xA9", 33)}, std::nullopt, "shot", false},
    };
    for (const auto& c : cases) {
        fake::FakePlatform fake;
        if (c.view) fake.userDefaults.values["wallpaperView"] = *c.view;
        if (c.paused) fake.userDefaults.values["wallpaperPaused"] = *c.paused;
        WallpaperApp app(fake.platform());
        EXPECT_EQ(app.cameraView(), c.expectedView) << c.label;
        EXPECT_EQ(app.userPaused(), c.expectedPaused) << c.label;
    }
}

TEST(ControllerState, WallpaperLevelSitsOneBelowTheDesktopIcons) {
    fake::FakePlatform fake;
    // Level 0 is included because the result must then go below zero, to -1.
    for (const platform::WindowLevel iconLevel :
         {fake::FakeWindowServer::defaultDesktopIconLevel, platform::WindowLevel{0}, platform::WindowLevel{18}}) {
        fake.windowServer.desktopIconLevel = iconLevel;
        EXPECT_EQ(WallpaperApp(fake.platform()).wallpaperLevel(), iconLevel - 1);
    }
}

TEST(ControllerState, ConstructionStartsTheUpdaterAndBuildsNothingVisible) {
    fake::FakePlatform fake;
    WallpaperApp app(fake.platform());
    // The whole journal is compared, so a window or any other recorded platform call made by the
    // constructor would fail this test.
    EXPECT_EQ(fake.journal.entries(), std::vector<std::string>{"updater.make started"});
}

TEST(ControllerState, VersionComesFromTheBundleOrIsEmpty) {
    fake::FakePlatform fake;
    EXPECT_EQ(WallpaperApp(fake.platform()).version(), "0.1.0");
    fake.bundle.shortVersion.reset();
    EXPECT_EQ(WallpaperApp(fake.platform()).version(), "");
}

TEST(ControllerState, SchemeHandlerIsRootedAtTheStandardizedAssetFolder) {
    fake::FakePlatform fake;
    // The "." segment, the doubled slash and the trailing one must be gone from the root, and the
    // asset subfolder is appended to it. Without a resource folder there is no root at all.
    fake.bundle.resources = "/opt/velmo/./share//velmo/";
    EXPECT_EQ(WallpaperApp(fake.platform()).handler().root(), std::filesystem::path("/opt/velmo/share/velmo/orvanes"));
    fake.bundle.resources.reset();
    EXPECT_EQ(WallpaperApp(fake.platform()).handler().root(), std::nullopt);
}

TEST(EntryPoint, RunsAnAccessoryApplicationWithTheControllerAsDelegate) {
    fake::FakePlatform fake;
    fake.windowServer.screens_.clear(); // launch ends at once; the entry point is what is under test

    EXPECT_EQ(Main::main(fake.platform()), 0);

    const auto& journal = fake.journal;
    // The updater is started by the controller's constructor, so its entry marks when the
    // controller came into being. The delegate must be set before run, which holds control until
    // the application ends.
    EXPECT_LT(journal.indexOf("updater.make"), journal.indexOf("application.setActivationPolicy 1"));
    EXPECT_LT(journal.indexOf("application.setActivationPolicy 1"), journal.indexOf("application.setDelegate"));
    EXPECT_LT(journal.indexOf("application.setDelegate"), journal.indexOf("application.run"));
    EXPECT_TRUE(fake.application.terminated);
}

} // namespace
} // namespace velmo
