#pragma once

#include <vector>

#include "platform/geometry.hpp"

namespace velmo::gtk {

// Whether the rectangles together hide every pixel of the target.
bool isFullyCovered(platform::Rect target, const std::vector<platform::Rect>& covers);

} // namespace velmo::gtk
