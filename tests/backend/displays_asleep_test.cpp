/*
 * Checks how DisplaysAsleep folds the reports of several sources into one state: the displays are
 * asleep while any source says so, and an event is posted only when that whole changes. A table of
 * cases feeds reports through DisplaysAsleepSource handles and compares the events posted. Further
 * tests cover the log line for a found source and which power save modes count as asleep.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gtk/gnome/mutter_power_save.hpp"
#include "platform/gtk/system_events/displays_asleep.hpp"

namespace velmo::gtk {
namespace {

using platform::SystemEvent;

struct Report {
    // Index into the three sources the test makes for each case, so it must be 0, 1 or 2.
    int source;
    bool asleep;
};

struct CombineCase {
    const char* name;
    std::vector<Report> reports;
    std::vector<SystemEvent> posted;
};

TEST(DisplaysAsleep, SleepsWhileAnySourceSaysSoAndPostsOnlyChangesOfTheWhole) {
    const std::vector<CombineCase> cases = {
        {"one source sleeping and waking",
         {{0, true}, {0, false}},
         {SystemEvent::displaysDidSleep, SystemEvent::displaysDidWake}},
        {"a source repeating itself",
         {{0, true}, {0, true}, {0, false}, {0, false}},
         {SystemEvent::displaysDidSleep, SystemEvent::displaysDidWake}},
        {"awake at start is no change", {{0, false}, {1, false}}, {}},
        {"screens off while already locked", {{0, true}, {1, true}}, {SystemEvent::displaysDidSleep}},
        {"unlocking while the screens stay off", {{0, true}, {1, true}, {0, false}}, {SystemEvent::displaysDidSleep}},
        {"the last source to wake wakes the displays",
         {{0, true}, {1, true}, {0, false}, {1, false}},
         {SystemEvent::displaysDidSleep, SystemEvent::displaysDidWake}},
        {"a waking source never wakes another's sleep",
         {{1, true}, {0, false}, {2, false}},
         {SystemEvent::displaysDidSleep}},
    };
    for (const auto& c : cases) {
        std::vector<SystemEvent> posted;
        DisplaysAsleep displays([&](SystemEvent event) { posted.push_back(event); }, [](std::string_view) {});
        std::vector<DisplaysAsleepSource> sources = {displays.source("a"), displays.source("b"), displays.source("c")};
        // In the case where the last source wakes the displays, source 0 asleep posts the sleep, 1
        // asleep changes nothing, 0 awake still leaves 1 asleep, and 1 awake posts the wake.
        for (const Report& report : c.reports) sources[report.source].report(report.asleep);
        EXPECT_EQ(posted, c.posted) << c.name;
    }
}

TEST(DisplaysAsleep, NamesEachFoundSourceOnceInTheLog) {
    std::vector<std::string> lines;
    DisplaysAsleep displays([](SystemEvent) {}, [&](std::string_view line) { lines.emplace_back(line); });
    DisplaysAsleepSource mutter = displays.source("mutter's screen power");
    DisplaysAsleepSource xServer = displays.source("the X server's screen saver");
    EXPECT_FALSE(displays.anyFound());
    mutter.found();
    mutter.report(true);
    // A second found from the same source must add no line, so the log below holds one entry.
    mutter.found();
    EXPECT_TRUE(displays.anyFound());
    EXPECT_EQ(lines, std::vector<std::string>{"displays asleep from mutter's screen power"});
    xServer.report(false); // reporting is not being found
}

TEST(PowerSaveModeIsAsleep, StandbySuspendAndOffAreAsleepOnAndUnknownAreNot) {
    // The values -1 and 4 lie just outside the known modes 0 to 3 and must read as awake.
    const std::vector<std::pair<std::int32_t, bool>> cases = {{0, false}, {1, true},   {2, true},
                                                              {3, true},  {-1, false}, {4, false}};
    for (const auto& [mode, asleep] : cases) EXPECT_EQ(powerSaveModeIsAsleep(mode), asleep) << "mode " << mode;
}

} // namespace
} // namespace velmo::gtk
