#include <gtest/gtest.h>

#include "running_app.hpp"

namespace velmo {
namespace {

using platform::PropertyValue;
using testing::Lines;
using testing::RunningApp;

constexpr const char* identifier = "app.velmo.wallpaper";

TEST(QuitOtherCopies, AnnouncesLogsAndForceQuitsStragglers) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::int32_t, std::optional<std::filesystem::path>>> others;
        const char* line;
    };
    const Case cases[] = {
        {"alone", {}, nullptr},
        {"one", {{17, "/old/velmo"}}, "closing 1 other running copies: 17 /old/velmo"},
        {"two, one without a location",
         {{17, "/old/velmo"}, {23, std::nullopt}},
         "closing 2 other running copies: 17 /old/velmo, 23 ?"},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<fake::FakeRunningApplication>> copies;
        RunningApp running([&](auto& f) {
            testing::quietLaunch(f);
            f.runningApplications.add(4242, identifier, "/opt/velmo");
            for (const auto& [pid, location] : c.others)
                copies.push_back(f.runningApplications.add(pid, identifier, location));
            f.runningApplications.add(99, "org.other.app", "/opt/other");
        });
        const auto lines = running.newLogLines();
        ASSERT_EQ(lines.size(), c.line ? 2u : 1u) << c.label;
        if (!c.line) {
            EXPECT_TRUE(running.fake.distributedNotifications.posted.empty());
            EXPECT_EQ(running.fake.journal.indexOf("runLoop.runAfter 1.5"), -1);
            continue;
        }
        EXPECT_EQ(lines[1], c.line);
        ASSERT_EQ(running.fake.distributedNotifications.posted.size(), 1u);
        const auto& note = running.fake.distributedNotifications.posted[0];
        EXPECT_EQ(note.name, "app.velmo.wallpaper.newer-copy");
        EXPECT_EQ(note.object, identifier);
        EXPECT_EQ(note.userInfo, (platform::UserInfo{{"pid", PropertyValue{std::int64_t{4242}}}}));
        EXPECT_TRUE(note.deliverImmediately);
        EXPECT_LT(running.fake.journal.indexOf("distributed.post"), running.fake.journal.indexOf("window.make"));

        copies.front()->terminated = true; // the first quits in time
        running.fake.runLoop.advance(1.4);
        for (const auto& copy : copies) EXPECT_EQ(copy->forceTerminations, 0);
        running.fake.runLoop.advance(0.2);
        EXPECT_EQ(copies.front()->forceTerminations, 0) << c.label;
        for (std::size_t i = 1; i < copies.size(); ++i) EXPECT_EQ(copies[i]->forceTerminations, 1) << c.label;
        EXPECT_EQ(running.newLogLines(), Lines{}) << "force-quitting is silent";
    }
}

TEST(QuitOtherCopies, NothingWithoutABundleIdentifier) {
    RunningApp running([](auto& f) {
        f.bundle.identifier.reset();
        f.runningApplications.add(17, identifier, "/old/velmo");
    });
    EXPECT_EQ(running.newLogLines().size(), 1u);
    EXPECT_TRUE(running.fake.distributedNotifications.posted.empty());
}

TEST(NewerCopyStarted, OnlyAnotherRunningCopyMakesThisOneQuit) {
    struct Case {
        const char* label;
        std::optional<platform::UserInfo> userInfo;
        std::optional<std::int64_t> sender;
        bool quits;
    };
    const Case cases[] = {
        {"no user info", std::nullopt, std::nullopt, false},
        {"no pid", platform::UserInfo{{"process", PropertyValue{std::int64_t{17}}}}, std::nullopt, false},
        {"text pid", platform::UserInfo{{"pid", PropertyValue{std::string("17")}}}, std::nullopt, false},
        {"own pid", platform::UserInfo{{"pid", PropertyValue{std::int64_t{4242}}}}, std::nullopt, false},
        {"pid of another application", platform::UserInfo{{"pid", PropertyValue{std::int64_t{99}}}}, std::nullopt,
         false},
        {"pid of no process", platform::UserInfo{{"pid", PropertyValue{std::int64_t{5555}}}}, std::nullopt, false},
        {"forged by another process", platform::UserInfo{{"pid", PropertyValue{std::int64_t{17}}}}, 99, false},
        {"another copy", platform::UserInfo{{"pid", PropertyValue{std::int64_t{17}}}}, std::nullopt, true},
        {"another copy, vouched for", platform::UserInfo{{"pid", PropertyValue{std::int64_t{17}}}}, 17, true},
    };
    for (const auto& c : cases) {
        RunningApp running([](auto& f) {
            testing::quietLaunch(f);
            f.runningApplications.add(4242, identifier, "/opt/velmo");
        });
        running.fake.runningApplications.add(17, identifier, "/new/velmo");
        running.fake.runningApplications.add(99, "org.other.app", "/opt/other");
        running.newLogLines();

        running.fake.distributedNotifications.deliver(
            platform::Notification{"app.velmo.wallpaper.newer-copy", identifier, c.userInfo, c.sender});
        EXPECT_EQ(running.fake.application.terminated, c.quits) << c.label;
        EXPECT_EQ(running.newLogLines(), c.quits ? Lines{"a newer copy started (17); quitting"} : Lines{}) << c.label;
    }
}

TEST(NewerCopyStarted, ListensForItsOwnIdentifierOnly) {
    RunningApp running(testing::quietLaunch);
    ASSERT_EQ(running.fake.distributedNotifications.observers.size(), 1u);
    const auto& observer = running.fake.distributedNotifications.observers[0];
    EXPECT_EQ(observer.name, "app.velmo.wallpaper.newer-copy");
    EXPECT_EQ(observer.object, identifier);
    EXPECT_EQ(observer.suspension, platform::SuspensionBehavior::deliverImmediately);
}

} // namespace
} // namespace velmo
