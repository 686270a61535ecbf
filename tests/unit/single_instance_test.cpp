/*
 * Launches the app against a fake platform and checks how running copies that share a bundle
 * identifier settle on one survivor. The callback given to RunningApp sets up the fakes before
 * launch, so copies added there are found by the launch itself, while copies added afterwards
 * matter only once a notification is delivered. Both routes use the same order: a later launch
 * time wins, and the higher pid wins a tie. Results are read from the fake's log, journal, posted
 * notifications and per-copy counters, and time passes only when a test advances the fake run
 * loop.
 */
#include <gtest/gtest.h>

#include "running_app.hpp"

namespace velmo {
namespace {

using platform::PropertyValue;
using testing::Lines;
using testing::RunningApp;

// The notification name that the tests spell out is this text followed by ".newer-copy", so the
// two have to change together.
constexpr const char* identifier = "app.velmo.wallpaper";

// Closing goes in two stages: at launch the app logs the others and posts one notification, and
// 1.5 seconds later it force-quits those that are still running.
TEST(QuitOtherCopies, AnnouncesLogsAndForceQuitsStragglers) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::int32_t, std::optional<std::filesystem::path>>> others;
        // Null means that no closing line, no notification and no timer are expected.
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
        // The fakes stay shared with the test, so it can mark one as terminated after launch and
        // read the counters later.
        std::vector<std::shared_ptr<fake::FakeRunningApplication>> copies;
        RunningApp running([&](auto& f) {
            testing::quietLaunch(f);
            // 4242 is the pid of the app under test. It is in the list too, so the "alone" case
            // also proves that the app does not count itself.
            f.runningApplications.add(4242, identifier, "/opt/velmo");
            for (const auto& [pid, location] : c.others)
                copies.push_back(f.runningApplications.add(pid, identifier, location));
            // Has a different identifier and must not be counted: the "one" case still logs 1, not
            // 2.
            f.runningApplications.add(99, "org.other.app", "/opt/other");
        });
        const auto lines = running.newLogLines();
        // The launch logs one line of its own, so the closing line is the second. The assertion
        // also guards the access to lines[1] below.
        ASSERT_EQ(lines.size(), c.line ? 2u : 1u) << c.label;
        if (!c.line) {
            EXPECT_TRUE(running.fake.distributedNotifications.posted.empty());
            // indexOf gives -1 for an entry that is not in the journal, so no force-quit timer was
            // started.
            EXPECT_EQ(running.fake.journal.indexOf("runLoop.runAfter 1.5"), -1);
            continue;
        }
        EXPECT_EQ(lines[1], c.line);
        ASSERT_EQ(running.fake.distributedNotifications.posted.size(), 1u);
        const auto& note = running.fake.distributedNotifications.posted[0];
        EXPECT_EQ(note.name, "app.velmo.wallpaper.newer-copy");
        EXPECT_EQ(note.object, identifier);
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        EXPECT_EQ(note.userInfo, (platform::UserInfo{{"pid", PropertyValue{std::int64_t{4242}}}}));
        EXPECT_TRUE(note.deliverImmediately);
        // The others are told before this copy makes its window.
        EXPECT_LT(running.fake.journal.indexOf("distributed.post"), running.fake.journal.indexOf("window.make"));

        copies.front()->terminated = true; // the first quits in time
        // 1.4 seconds is just short of the 1.5 second limit, so nobody may be forced yet. The
        // further 0.2 brings the clock to 1.6 and lets the timer fire.
        running.fake.runLoop.advance(1.4);
        for (const auto& copy : copies) EXPECT_EQ(copy->forceTerminations, 0);
        running.fake.runLoop.advance(0.2);
        EXPECT_EQ(copies.front()->forceTerminations, 0) << c.label;
        // In the "one" case this loop has nothing to check, because the only copy has quit by
        // itself. In the "two" case it checks pid 23.
        for (std::size_t i = 1; i < copies.size(); ++i) EXPECT_EQ(copies[i]->forceTerminations, 1) << c.label;
        EXPECT_EQ(running.newLogLines(), Lines{}) << "force-quitting is silent";
    }
}

// Without an identifier there is nothing to match copies by, so pid 17 is left alone and only the
// launch line is logged.
TEST(QuitOtherCopies, NothingWithoutABundleIdentifier) {
    RunningApp running([](auto& f) {
        f.bundle.identifier.reset();
        f.runningApplications.add(17, identifier, "/old/velmo");
    });
    EXPECT_EQ(running.newLogLines().size(), 1u);
    EXPECT_TRUE(running.fake.distributedNotifications.posted.empty());
}

// Launch times on the platform's clock: this copy started at 100.
constexpr std::uint64_t ownLaunch = 100;

TEST(NewerCopyStarted, OnlyAnotherRunningCopyThatStartedLaterMakesThisOneQuit) {
    struct Case {
        const char* label;
        std::optional<platform::UserInfo> userInfo;
        // When a sender is given it must equal the pid in the user info: 17 sent by 99 is ignored.
        // Without a sender, the pid is judged on its own.
        std::optional<std::int64_t> sender;
        bool quits;
        // By default the sender started at 101, after this copy's 100, so a case that expects no
        // quitting fails on its pid or sender and not on its age.
        std::uint64_t senderLaunch = ownLaunch + 1;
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
        // An older copy whose launch finished late must not end the newer one.
        {"a copy that started earlier", platform::UserInfo{{"pid", PropertyValue{std::int64_t{17}}}}, 17, false,
         ownLaunch - 1},
        {"started at the same tick, lower pid", platform::UserInfo{{"pid", PropertyValue{std::int64_t{17}}}}, 17, false,
         ownLaunch},
    };
    for (const auto& c : cases) {
        RunningApp running([](auto& f) {
            testing::quietLaunch(f);
            f.runningApplications.add(4242, identifier, "/opt/velmo")->launchedAt = ownLaunch;
        });
        // Added only after launch. Were it already there, this copy would give way during launch
        // and the notification would prove nothing.
        running.fake.runningApplications.add(17, identifier, "/new/velmo")->launchedAt = c.senderLaunch;
        running.fake.runningApplications.add(99, "org.other.app", "/opt/other");
        // Drops the launch output, so that the check below sees only what the notification caused.
        running.newLogLines();

        running.fake.distributedNotifications.deliver(
            platform::Notification{"app.velmo.wallpaper.newer-copy", identifier, c.userInfo, c.sender});
        EXPECT_EQ(running.fake.application.terminated, c.quits) << c.label;
        EXPECT_EQ(running.newLogLines(), c.quits ? Lines{"a newer copy started (17); quitting"} : Lines{}) << c.label;
    }
}

// Counterpart of the equal-tick case above: at tick 100, pid 5000 beats 4242 while 17 does not.
// Since pids differ, exactly one side of a tie gives way.
TEST(NewerCopyStarted, ATickTieGoesToTheHigherPid) {
    RunningApp running([](auto& f) {
        testing::quietLaunch(f);
        f.runningApplications.add(4242, identifier, "/opt/velmo")->launchedAt = ownLaunch;
    });
    running.fake.runningApplications.add(5000, identifier, "/new/velmo")->launchedAt = ownLaunch;
    running.newLogLines();
    running.fake.distributedNotifications.deliver(
        platform::Notification{"app.velmo.wallpaper.newer-copy", identifier,
                               platform::UserInfo{{"pid", PropertyValue{std::int64_t{5000}}}}, 5000});
    EXPECT_TRUE(running.fake.application.terminated);
}

// Applies the same order at launch, where this copy finds the others itself instead of being told
// about them.
TEST(QuitOtherCopies, OnlyCopiesThatStartedEarlierAreAskedAndALaterOneIsGivenWayTo) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::int32_t, std::optional<std::uint64_t>>> others; // pid, launch time
        Lines lines;
        std::vector<int> forceQuit; // indices into `others`
        bool quits;
    };
    // In the last case both 5000 (same tick, higher pid) and 31 (tick 107) rank above this copy.
    // The log names 31, because launch time counts before pid.
    const Case cases[] = {
        {"earlier, and the same tick with a lower pid",
         {{17, ownLaunch - 5}, {23, ownLaunch}},
         {"closing 2 other running copies: 17 /other, 23 /other"},
         {0, 1},
         false},
        {"an unknown start counts as earliest",
         {{9000, std::nullopt}},
         {"closing 1 other running copies: 9000 /other"},
         {0},
         false},
        // The later copy may have looked before this one could be found: this one gives way to it and
        // asks nobody, not even older copies, which the later one takes care of.
        {"a later one already runs",
         {{17, ownLaunch - 5}, {5000, ownLaunch}, {31, ownLaunch + 7}},
         {"a newer copy started (31); quitting"},
         {},
         true},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<fake::FakeRunningApplication>> copies;
        RunningApp running([&](auto& f) {
            testing::quietLaunch(f);
            f.runningApplications.add(4242, identifier, "/opt/velmo")->launchedAt = ownLaunch;
            for (const auto& [pid, launched] : c.others) {
                copies.push_back(f.runningApplications.add(pid, identifier, "/other"));
                copies.back()->launchedAt = launched;
            }
        });
        auto lines = running.newLogLines();
        // Removes the launch line, which is logged even when this copy is about to quit.
        lines.erase(lines.begin());
        EXPECT_EQ(lines, c.lines) << c.label;
        EXPECT_EQ(running.fake.application.terminated, c.quits) << c.label;
        EXPECT_EQ(running.fake.distributedNotifications.posted.size(), c.quits ? 0u : 1u) << c.label;
        // A copy that gives way must not make a window first.
        EXPECT_EQ(running.fake.journal.indexOf("window.make") >= 0, !c.quits) << c.label;
        // Two seconds is past the 1.5 second limit. No copy is marked as terminated here, so each
        // one that was asked gets forced exactly once.
        running.fake.runLoop.advance(2);
        for (std::size_t i = 0; i < copies.size(); ++i) {
            const bool expected = std::find(c.forceQuit.begin(), c.forceQuit.end(), int(i)) != c.forceQuit.end();
            EXPECT_EQ(copies[i]->forceTerminations, expected ? 1 : 0) << c.label << " copy " << i;
        }
    }
}

TEST(NewerCopyStarted, ListensForItsOwnIdentifierOnly) {
    RunningApp running(testing::quietLaunch);
    ASSERT_EQ(running.fake.distributedNotifications.observers.size(), 1u);
    const auto& observer = running.fake.distributedNotifications.observers[0];
    EXPECT_EQ(observer.name, "app.velmo.wallpaper.newer-copy");
    EXPECT_EQ(observer.object, identifier);
    // Immediate delivery means the request arrives even while the app's notifications are
    // suspended.
    EXPECT_EQ(observer.suspension, platform::SuspensionBehavior::deliverImmediately);
}

} // namespace
} // namespace velmo
