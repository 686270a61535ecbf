#include <gtest/gtest.h>

#include "platform/gtk/window/occlusion_geometry.hpp"

namespace velmo::gtk {
namespace {

using platform::Rect;

struct CoverCase {
    const char* name;
    std::vector<Rect> covers;
    bool covered;
};

TEST(IsFullyCovered, OnlyWhenNoPixelOfTheTargetIsLeft) {
    const Rect screen{{0, 0}, {1280, 720}};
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
    };
    for (const auto& c : cases) EXPECT_EQ(isFullyCovered(screen, c.covers), c.covered) << c.name;
}

} // namespace
} // namespace velmo::gtk
