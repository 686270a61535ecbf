/*
 * Checks a table of window manager names against the stacking way chosen for each, with no X
 * display needed.
 */
#include <gtest/gtest.h>

#include "platform/gtk/x11/stacking_way.hpp"

namespace velmo::gtk {
namespace {

TEST(StackingWayFor, OnlyManagersThatKeepDesktopWindowsBeneathGetOne) {
    // "i3" and "i3-like" expect different ways, so a name that merely begins like a known one must
    // not match it. A manager without a name expects bottomOfStack.
    const std::vector<std::pair<std::optional<std::string>, StackingWay>> cases = {
        {"Metacity", StackingWay::desktopWindow},
        {"Marco", StackingWay::desktopWindow},
        {"Mutter (Muffin)", StackingWay::desktopWindow},
        {"Openbox", StackingWay::desktopWindow},
        {"i3", StackingWay::bottomOfStack},
        {"xmonad", StackingWay::bottomOfStack},
        {"LG3D", StackingWay::bottomOfStack},
        {"Xfwm4", StackingWay::bottomOfStack},
        {"i3-like", StackingWay::desktopWindow},
        {std::nullopt, StackingWay::bottomOfStack},
    };
    for (const auto& [manager, way] : cases) EXPECT_EQ(stackingWayFor(manager), way) << manager.value_or("none");
}

} // namespace
} // namespace velmo::gtk
