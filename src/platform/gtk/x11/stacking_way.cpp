#include "platform/gtk/x11/stacking_way.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace velmo::gtk {
namespace {

// i3 floats a desktop-type window above tiled ones, xmonad (and its LG3D disguise) tiles it, xfwm4 keeps
// desktop windows in the order they were mapped and drops every request to restack one.
constexpr std::array managersWithoutDesktopLayer{std::string_view("i3"), std::string_view("xmonad"),
                                                 std::string_view("lg3d"), std::string_view("xfwm4")};

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

StackingWay stackingWayFor(const std::optional<std::string>& windowManager) {
    if (!windowManager) return StackingWay::bottomOfStack;
    const std::string name = lowered(*windowManager);
    const bool known = std::find(managersWithoutDesktopLayer.begin(), managersWithoutDesktopLayer.end(), name) !=
                       managersWithoutDesktopLayer.end();
    return known ? StackingWay::bottomOfStack : StackingWay::desktopWindow;
}

std::string describeStackingWay(StackingWay way, const std::optional<std::string>& windowManager) {
    const std::string manager = windowManager ? "window manager " + *windowManager : "no EWMH window manager";
    if (way == StackingWay::desktopWindow)
        return manager + ": the wallpaper is a desktop window beneath the other desktop windows";
    return manager + ": the wallpaper is an override-redirect window kept at the bottom of the stacking order";
}

} // namespace velmo::gtk
