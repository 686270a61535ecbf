/*
 * Tests the two update choices and the record of the last check on top of a fake store of user
 * defaults. The objects under test are made afresh over the same store to show that state lives
 * there and not in them. Times are passed in rather than read from the clock, so the results do
 * not depend on when the tests run.
 */
#include <gtest/gtest.h>

#include "fake/fake_system.hpp"
#include "updates/check_schedule.hpp"
#include "updates/update_settings.hpp"

namespace velmo::updates {
namespace {

using namespace std::chrono_literals;

// The store is empty here, so these are the values used when nothing was ever chosen.
TEST(UpdateSettingsTest, CheckingStartsOnAndDownloadingOff) {
    fake::FakeUserDefaults defaults;
    const UpdateSettings settings(defaults);
    EXPECT_TRUE(settings.automaticallyChecksForUpdates());
    EXPECT_FALSE(settings.automaticallyDownloadsUpdates());
}

TEST(UpdateSettingsTest, ChoicesOutliveTheObjectThatMadeThem) {
    fake::FakeUserDefaults defaults;
    {
        UpdateSettings settings(defaults);
        settings.setAutomaticallyChecksForUpdates(false);
        settings.setAutomaticallyDownloadsUpdates(true);
    }
    const UpdateSettings afterRestart(defaults);
    EXPECT_FALSE(afterRestart.automaticallyChecksForUpdates());
    EXPECT_TRUE(afterRestart.automaticallyDownloadsUpdates());
    // Looks at the raw store as well, because the keys and the boolean type are what a later run
    // has to find.
    EXPECT_EQ(defaults.values.at(std::string(automaticallyChecksKey)), platform::PropertyValue{false});
    EXPECT_EQ(defaults.values.at(std::string(automaticallyDownloadsKey)), platform::PropertyValue{true});
}

TEST(CheckRecordTest, StoresWholeSecondsSinceTheEpoch) {
    fake::FakeUserDefaults defaults;
    CheckRecord record(defaults);
    EXPECT_FALSE(record.lastCheck());
    // The extra 250 ms must be dropped: the stored value is a whole number of seconds, and the
    // time read back is that second exactly.
    const auto when = std::chrono::system_clock::time_point{1798695000s + 250ms};
    record.recordCheck(when);
    EXPECT_EQ(defaults.values.at(std::string(lastCheckKey)), platform::PropertyValue{std::int64_t{1798695000}});
    EXPECT_EQ(record.lastCheck(), std::chrono::system_clock::time_point{1798695000s});
}

TEST(CheckRecordTest, DueOnceADayOrWhenTheRecordCannotBeTrusted) {
    const auto last = std::chrono::system_clock::time_point{1798695000s};
    struct Case {
        const char* name;
        std::chrono::system_clock::duration sinceLast;
        bool due;
    };
    // A day is counted from the last check and its end is inclusive: 24h - 1s is not due, 24h is.
    // A negative gap means the record lies in the future, and waiting for the clock to catch up
    // could put checks off for a long time, so it counts as due.
    for (const auto& [name, sinceLast, due] :
         {Case{"just checked", 0s, false}, Case{"an hour later", 1h, false},
          Case{"a second short of a day", 24h - 1s, false}, Case{"a day later", 24h, true},
          Case{"a week later", 168h, true}, Case{"clock set back", -1h, true}}) {
        // Each case gets its own store, so no record carries over from the one before.
        fake::FakeUserDefaults defaults;
        CheckRecord record(defaults);
        record.recordCheck(last);
        EXPECT_EQ(record.isDue(last + sinceLast), due) << name;
    }
}

TEST(CheckRecordTest, AnythingButANumberStoredCountsAsNeverChecked) {
    fake::FakeUserDefaults defaults;
    // A value of the wrong type must not throw or block checking; it reads as no record, which
    // makes a check due.
    defaults.values[std::string(lastCheckKey)] = std::string("yesterday");
    const CheckRecord record(defaults);
    EXPECT_FALSE(record.lastCheck());
    EXPECT_TRUE(record.isDue(std::chrono::system_clock::time_point{1798695000s}));
}

} // namespace
} // namespace velmo::updates
