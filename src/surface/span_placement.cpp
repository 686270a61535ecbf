/*
 * Finds the smallest box around a set of screen frames, restates one frame relative to that box's
 * corner, and writes the result as text. wallpaperEntryURL puts that text in the page's address.
 */
#include "surface/span_placement.hpp"

#include <algorithm>
#include <cmath>

namespace velmo {
namespace {

// Rounds to the nearest whole number, halves away from zero: 10.5 gives "11". Each value is
// rounded alone.
std::string pixels(double value) { return std::to_string(std::lround(value)); }

} // namespace

SpanPlacement spanPlacement(platform::Rect frame, const std::vector<platform::Rect>& frames) {
    // The box starts as the frame itself, so an empty list gives an origin of 0,0 and a whole
    // equal to the frame.
    double left = frame.origin.x, top = frame.origin.y;
    double right = left + frame.size.width, bottom = top + frame.size.height;
    for (const auto& other : frames) {
        left = std::min(left, other.origin.x);
        top = std::min(top, other.origin.y);
        right = std::max(right, other.origin.x + other.size.width);
        bottom = std::max(bottom, other.origin.y + other.size.height);
    }
    // Subtracting the box's corner keeps origins from going negative. With screens at x -1280 and
    // 0, the one at 0 gets x 1280.
    return {{{frame.origin.x - left, frame.origin.y - top}, frame.size}, {right - left, bottom - top}};
}

std::string spanQueryValue(const SpanPlacement& placement) {
    const auto& part = placement.part;
    return pixels(part.origin.x) + "," + pixels(part.origin.y) + "," + pixels(part.size.width) + "," +
           pixels(part.size.height) + "," + pixels(placement.whole.width) + "," + pixels(placement.whole.height);
}

} // namespace velmo
