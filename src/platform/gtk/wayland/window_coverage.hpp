#pragma once

#include <functional>

#include "platform/geometry.hpp"

struct wl_output;

namespace velmo::gtk {

// Where one wallpaper surface is: the output it is placed on and that output's area in the layout.
struct OutputPlace {
    const wl_output* output = nullptr;
    platform::Rect area;
};

// What the compositor says of other clients' windows: whether they hide the desktop at a place. The
// observer hears of every change that may alter the answer, for any place.
class WindowCoverage {
public:
    virtual ~WindowCoverage() = default;

    virtual bool covers(const OutputPlace& place) const = 0;
    // One observer at a time; an empty function stops observing.
    virtual void observe(std::function<void()> changed) = 0;
};

} // namespace velmo::gtk
