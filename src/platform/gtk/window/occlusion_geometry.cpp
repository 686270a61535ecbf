#include "platform/gtk/window/occlusion_geometry.hpp"

#include <cairo.h>

#include <cmath>

namespace velmo::gtk {
namespace {

cairo_rectangle_int_t pixels(platform::Rect rect) {
    const int left = int(std::floor(rect.origin.x));
    const int top = int(std::floor(rect.origin.y));
    const int right = int(std::ceil(rect.origin.x + rect.size.width));
    const int bottom = int(std::ceil(rect.origin.y + rect.size.height));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

bool contains(platform::Rect outer, platform::Point point) {
    return point.x >= outer.origin.x && point.y >= outer.origin.y && point.x < outer.origin.x + outer.size.width &&
           point.y < outer.origin.y + outer.size.height;
}

bool contains(platform::Rect outer, platform::Rect inner) {
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
           inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
}

platform::Point centre(platform::Rect rect) {
    return {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
}

} // namespace

bool isFullyCovered(platform::Rect target, const std::vector<platform::Rect>& covers) {
    const cairo_rectangle_int_t area = pixels(target);
    cairo_region_t* uncovered = cairo_region_create_rectangle(&area);
    for (const auto& cover : covers) {
        const cairo_rectangle_int_t piece = pixels(cover);
        cairo_region_subtract_rectangle(uncovered, &piece);
    }
    const bool covered = cairo_region_is_empty(uncovered);
    cairo_region_destroy(uncovered);
    return covered;
}

std::vector<platform::Rect> coverOf(const WindowInFront& window, platform::Rect wallpaper,
                                    std::optional<platform::Rect> workArea) {
    if (window.seeThrough) return window.opaque;
    const bool onWallpapersScreen = contains(wallpaper, centre(window.area));
    const bool fillsWorkArea =
        workArea && workArea->size.width > 0 && workArea->size.height > 0 && contains(window.area, *workArea);
    if (onWallpapersScreen && (window.maximisedBothWays || fillsWorkArea)) return {wallpaper};
    return {window.area};
}

} // namespace velmo::gtk
