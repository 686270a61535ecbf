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

} // namespace velmo::gtk
