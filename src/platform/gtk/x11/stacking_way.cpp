#include "platform/gtk/x11/stacking_way.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/ascii.hpp"

namespace velmo::gtk {
namespace {

// i3 floats a desktop-type window above tiled ones, xmonad (and its LG3D disguise) tiles it, xfwm4 keeps
// desktop windows in the order they were mapped and drops every request to restack one.
constexpr std::array managersWithoutDesktopLayer{std::string_view("i3"), std::string_view("xmonad"),
                                                 std::string_view("lg3d"), std::string_view("xfwm4")};

} // namespace

StackingWay stackingWayFor(const std::optional<std::string>& windowManager) {
    if (!windowManager) return StackingWay::bottomOfStack;
    const bool known = std::any_of(
        managersWithoutDesktopLayer.begin(), managersWithoutDesktopLayer.end(),
        [&](std::string_view manager) { return platform::equalsIgnoringAsciiCase(*windowManager, manager); });
    return known ? StackingWay::bottomOfStack : StackingWay::desktopWindow;
}

std::string describeStackingWay(StackingWay way, const std::optional<std::string>& windowManager) {
    const std::string manager = windowManager ? "window manager " + *windowManager : "no EWMH window manager";
    if (way == StackingWay::desktopWindow)
        return manager + ": the wallpaper is a desktop window beneath the other desktop windows";
    return manager + ": the wallpaper is an override-redirect window kept at the bottom of the stacking order";
}

} // namespace velmo::gtk
