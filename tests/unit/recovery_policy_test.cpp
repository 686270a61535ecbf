/*
 * Drives a RecoveryPolicy with made-up times in seconds and reads back its public `pending` and
 * `attempts`. A request marks one reload as pending, and consume grants it only when its first
 * argument says the wallpaper can be seen and the 600 s window still has one of its three grants
 * left. A refused request stays pending, so a later consume can grant it without being asked
 * again.
 */
#include <gtest/gtest.h>

#include "playback/recovery_policy.hpp"

namespace velmo {
namespace {

TEST(RecoveryPolicy, NothingPendingIsNeverGranted) {
    RecoveryPolicy policy;
    EXPECT_FALSE(policy.consume(true, 10));
    EXPECT_FALSE(policy.consume(false, 10));
    EXPECT_EQ(policy.attempts, 0);
}

TEST(RecoveryPolicy, WaitsUntilTheWallpaperCanBeSeen) {
    RecoveryPolicy policy;
    EXPECT_TRUE(policy.request(5));
    EXPECT_FALSE(policy.consume(false, 6));
    EXPECT_TRUE(policy.pending);
    EXPECT_TRUE(policy.consume(true, 7));
    EXPECT_FALSE(policy.pending);
    EXPECT_EQ(policy.attempts, 1);
}

TEST(RecoveryPolicy, ThreeGrantsPerWindowThenRefusalUntilTheWindowHasPassed) {
    RecoveryPolicy policy;
    for (double now : {100.0, 200.0, 300.0}) {
        policy.request(now);
        EXPECT_TRUE(policy.consume(true, now)) << now;
    }
    EXPECT_EQ(policy.attempts, 3);

    policy.request(400);
    EXPECT_FALSE(policy.consume(true, 400));
    EXPECT_FALSE(policy.consume(true, 700)); // exactly 600 s after the window began: still open
    EXPECT_TRUE(policy.pending);
    EXPECT_EQ(policy.attempts, 3);

    EXPECT_TRUE(policy.consume(true, 700.001));
    EXPECT_EQ(policy.attempts, 1); // the grant opened the next window, which now runs from 700.001
    // 1300 is 599.999 s after 700.001, so this grant still counts in the same window and brings it
    // to 2.
    policy.request(1300);
    EXPECT_TRUE(policy.consume(true, 1300));
    EXPECT_EQ(policy.attempts, 2);
}

TEST(RecoveryPolicy, RequestsDoNotAccumulate) {
    RecoveryPolicy policy;
    policy.request(1);
    policy.request(2);
    EXPECT_TRUE(policy.consume(true, 3));
    EXPECT_FALSE(policy.consume(true, 4));
}

TEST(RecoveryPolicy, ResetGivesAFreshBudget) {
    RecoveryPolicy policy(3, false);
    policy.request(50);
    EXPECT_TRUE(policy.consume(true, 50)); // constructed with attempts but no window begun
    for (double now : {60.0, 70.0}) {
        policy.request(now);
        policy.consume(true, now);
    }
    policy.request(80);
    EXPECT_FALSE(policy.consume(true, 80));

    // Without the reset, the request at 90 would be refused like the one at 80, because the window
    // begun at 50 lasts until 650.
    policy.reset();
    EXPECT_FALSE(policy.pending);
    EXPECT_EQ(policy.attempts, 0);
    policy.request(90);
    EXPECT_TRUE(policy.consume(true, 90));
    EXPECT_EQ(policy.attempts, 1);
}

} // namespace
} // namespace velmo
