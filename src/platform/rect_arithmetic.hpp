#pragma once

#include <optional>
#include <vector>

#include "platform/geometry.hpp"

namespace velmo::platform {

// Whether the point lies inside the rectangle, its left and top edges included.
bool contains(Rect outer, Point point);
// Whether `inner` lies wholly inside `outer`.
bool contains(Rect outer, Rect inner);
Point centre(Rect rect);

// Whether the rectangles share any point beyond their edges.
bool overlaps(Rect a, Rect b);
// What two rectangles share; none when they do not overlap.
std::optional<Rect> intersection(Rect a, Rect b);

// Whether the rectangles are the same to within half a point, as areas read from two sources are.
bool sameArea(Rect a, Rect b);
// The rectangle grown by `by` on every side.
Rect grown(Rect rect, double by);

// Whether the rectangles together hide every pixel of the target, each taken to the whole pixels it
// touches. A slit of up to twice `slack` between two of them, or of `slack` at the target's edge,
// counts as hidden.
bool isFullyCovered(Rect target, const std::vector<Rect>& covers, double slack = 0);

} // namespace velmo::platform
