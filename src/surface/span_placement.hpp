#pragma once

#include <string>
#include <vector>

#include "platform/geometry.hpp"

namespace velmo {

// Where one screen lies within the box around every screen, in layout pixels from the box's top
// left corner, so that each screen's page can draw its part of one picture.
struct SpanPlacement {
    platform::Rect part;
    platform::Size whole;
    friend bool operator==(const SpanPlacement&, const SpanPlacement&) = default;
};

// The placement of `frame` among `frames` (which hold it).
SpanPlacement spanPlacement(platform::Rect frame, const std::vector<platform::Rect>& frames);

// "x,y,w,h,W,H" in whole pixels, as the page reads it.
std::string spanQueryValue(const SpanPlacement& placement);

} // namespace velmo
