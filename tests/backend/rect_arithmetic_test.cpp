/*
 * Checks the rectangle arithmetic against one screen of 1280 by 720, with rectangles written as
 * origin and then size. The tables cover full coverage with and without slack, shared areas and
 * overlap; single checks cover containment, near equality and growing. A point on the left or top
 * edge is inside and one on the right or bottom edge is not, which fits with touching rectangles
 * sharing nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/rect_arithmetic.hpp"

namespace velmo::platform {
namespace {

struct CoverCase {
    const char* name;
    std::vector<Rect> covers;
    bool covered;
};

TEST(IsFullyCovered, OnlyWhenNoPixelOfTheTargetIsLeft) {
    const Rect screen{{0, 0}, {1280, 720}};
    // The covers of a row count together. Halves ending at 640 and starting at 641 leave one
    // column open, while a width of 1279.5 leaves only half a pixel, which counts as covered. The
    // four quarters around the hole leave x 580 to 700 and y 300 to 400 free.
    const std::vector<CoverCase> cases = {
        {"nothing in front", {}, false},
        {"the same rectangle", {screen}, true},
        {"a larger window with its frame off screen", {Rect{{-10, -30}, {1300, 760}}}, true},
        {"two halves", {Rect{{0, 0}, {640, 720}}, Rect{{640, 0}, {640, 720}}}, true},
        {"two halves one pixel apart", {Rect{{0, 0}, {640, 720}}, Rect{{641, 0}, {639, 720}}}, false},
        {"a panel and a maximised window", {Rect{{0, 0}, {1280, 28}}, Rect{{0, 28}, {1280, 692}}}, true},
        {"a window one pixel short", {Rect{{0, 0}, {1280, 719}}}, false},
        {"a window elsewhere", {Rect{{1280, 0}, {1920, 1080}}}, false},
        {"overlapping pieces", {Rect{{0, 0}, {900, 720}}, Rect{{300, 0}, {980, 720}}}, true},
        {"a window whose edge falls inside the last pixel", {Rect{{0, 0}, {1279.5, 720}}}, true},
        {"four quarters around a hole in the middle",
         {Rect{{0, 0}, {700, 300}}, Rect{{700, 0}, {580, 400}}, Rect{{580, 400}, {700, 320}},
          Rect{{0, 300}, {580, 420}}},
         false},
        {"four quarters meeting",
         {Rect{{0, 0}, {640, 360}}, Rect{{640, 0}, {640, 360}}, Rect{{0, 360}, {640, 360}},
          Rect{{640, 360}, {640, 360}}},
         true},
    };
    for (const auto& c : cases) EXPECT_EQ(isFullyCovered(screen, c.covers), c.covered) << c.name;
}

TEST(IsFullyCovered, SlitsUpToTheSlackAtEdgesAndTwiceItBetweenCount) {
    const Rect screen{{0, 0}, {1280, 720}};
    // With a slack of 10, the halves ending at 630 and starting at 650 can each reach 10 further
    // and meet at 640; starting at 651 leaves one pixel. At an outer edge only one side can reach,
    // so 10 is the limit there.
    const std::vector<CoverCase> cases = {
        {"nothing in front", {}, false},
        {"10 pixels at every edge", {Rect{{10, 10}, {1260, 700}}}, true},
        {"11 pixels at one edge", {Rect{{11, 10}, {1259, 700}}}, false},
        {"20 pixels between halves", {Rect{{0, 0}, {630, 720}}, Rect{{650, 0}, {630, 720}}}, true},
        {"21 pixels between halves", {Rect{{0, 0}, {630, 720}}, Rect{{651, 0}, {629, 720}}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isFullyCovered(screen, c.covers, 10), c.covered) << c.name;
}

// A width of 0 has no pixel to leave open, so the answer is true even with no covers at all.
TEST(IsFullyCovered, AnEmptyTargetHasNothingLeftToShow) { EXPECT_TRUE(isFullyCovered(Rect{{10, 10}, {0, 100}}, {})); }

TEST(Intersection, WhatTwoRectanglesShareAndWhetherTheyOverlap) {
    const Rect screen{{0, 0}, {1280, 720}};
    struct Case {
        const char* name;
        Rect other;
        std::optional<Rect> shared;
    };
    // The shared part is cut at the screen's edges: a window from 1000 to 2560 keeps 1280 - 1000 =
    // 280 of its width, and one from -10 with width 100 keeps 90. Touching edges give no value
    // rather than a rectangle of width 0.
    const std::vector<Case> cases = {
        {"inside", Rect{{100, 100}, {200, 50}}, Rect{{100, 100}, {200, 50}}},
        {"across the right edge", Rect{{1000, 0}, {1560, 720}}, Rect{{1000, 0}, {280, 720}}},
        {"across the top left corner", Rect{{-10, -30}, {100, 60}}, Rect{{0, 0}, {90, 30}}},
        {"touching the right edge", Rect{{1280, 0}, {1280, 720}}, std::nullopt},
        {"below", Rect{{0, 800}, {1280, 720}}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(intersection(screen, c.other), c.shared) << c.name;
        EXPECT_EQ(overlaps(screen, c.other), c.shared.has_value()) << c.name;
        // Asked the other way round as well, since overlap must not depend on the order of the
        // arguments.
        EXPECT_EQ(overlaps(c.other, screen), c.shared.has_value()) << c.name;
    }
}

TEST(Contains, PointsFromTheLeftAndTopEdgesInAndRectanglesWhollyInside) {
    const Rect screen{{0, 0}, {1280, 720}};
    EXPECT_TRUE(contains(screen, Point{0, 0}));
    EXPECT_TRUE(contains(screen, centre(screen)));
    EXPECT_FALSE(contains(screen, Point{1280, 10}));
    EXPECT_FALSE(contains(screen, Point{10, 720}));
    EXPECT_TRUE(contains(screen, screen));
    // 32 + 688 ends exactly on the bottom edge at 720 and is still inside, unlike a point there;
    // 689 goes one pixel past it.
    EXPECT_TRUE(contains(screen, Rect{{0, 32}, {1280, 688}}));
    EXPECT_FALSE(contains(screen, Rect{{0, 32}, {1280, 689}}));
    EXPECT_FALSE(contains(Rect{{0, 32}, {1280, 688}}, screen));
}

TEST(SameArea, WithinHalfAPoint) {
    const Rect screen{{0, 0}, {1280, 720}};
    // Origin and size are each compared on their own: the right edge here lies at 1280.8, yet no
    // single value is off by more than 0.4. A difference of exactly 0.5 already fails.
    EXPECT_TRUE(sameArea(screen, Rect{{0.4, -0.4}, {1280.4, 719.6}}));
    EXPECT_FALSE(sameArea(screen, Rect{{0.5, 0}, {1280, 720}}));
    EXPECT_FALSE(sameArea(screen, Rect{{0, 0}, {1024, 600}}));
    // Growing by 10 moves every side outwards, so the origin drops by 10 and each length gains 20.
    EXPECT_EQ(grown(screen, 10), (Rect{{-10, -10}, {1300, 740}}));
}

} // namespace
} // namespace velmo::platform
