/*
 * Checks the life of a Coverage::Observation: a callback hears of changes only while the
 * observation that observe returned is held. TestCoverage lets a test raise a change by hand, and
 * counters show which callbacks heard it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/gtk/window/coverage.hpp"

namespace velmo::gtk {
namespace {

class TestCoverage final : public Coverage {
public:
    bool covers(const ScreenPlace&) const override { return false; }
    void change() const { tellObservers(); }
};

TEST(CoverageObservation, LastsAsLongAsTheObservation) {
    TestCoverage coverage;
    int heard = 0;
    {
        const auto observation = coverage.observe([&heard] { ++heard; });
        coverage.change();
        EXPECT_EQ(heard, 1);
    }
    coverage.change();
    EXPECT_EQ(heard, 1);
}

TEST(CoverageObservation, MovesWithItsOwnerAndStopsWhenReplaced) {
    TestCoverage coverage;
    int first = 0, second = 0;
    Coverage::Observation held;
    {
        auto observation = coverage.observe([&first] { ++first; });
        held = std::move(observation);
    }
    coverage.change();
    // Assigning over held ends the first observation, so the second change reaches only the second
    // counter and both stay at 1.
    held = coverage.observe([&second] { ++second; });
    coverage.change();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(CoverageObservation, OutlivesItsCoverage) {
    auto coverage = std::make_unique<TestCoverage>();
    auto observation = coverage->observe([] {});
    coverage.reset();
    observation = {}; // nothing left to stop
}

TEST(CoverageObservation, AnObserverStoppedWhileOthersHearIsNotTold) {
    TestCoverage coverage;
    std::optional<Coverage::Observation> second;
    int secondHeard = 0;
    // Callbacks are told in the order they were registered, so this one drops the second
    // observation mid-round, before its turn comes.
    const auto first = coverage.observe([&second] { second.reset(); });
    second = coverage.observe([&secondHeard] { ++secondHeard; });
    coverage.change();
    EXPECT_EQ(secondHeard, 0);
}

} // namespace
} // namespace velmo::gtk
