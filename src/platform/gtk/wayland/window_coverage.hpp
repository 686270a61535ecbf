#pragma once

#include <functional>
#include <map>

#include "platform/geometry.hpp"

struct wl_output;

namespace velmo::gtk {

// Where one wallpaper surface is: the output it is placed on and that output's area in the layout.
struct OutputPlace {
    const wl_output* output = nullptr;
    platform::Rect area;
};

// What the compositor says of other clients' windows: whether they hide the desktop at a place. Every
// observer (a wallpaper surface on each screen) hears of every change that may alter the answer, for
// any place.
class WindowCoverage {
public:
    virtual ~WindowCoverage() = default;

    virtual bool covers(const OutputPlace& place) const = 0;
    // An observer is known by its own address; an empty function stops it observing.
    void observe(const void* observer, std::function<void()> changed) {
        if (changed) observers_[observer] = std::move(changed);
        else observers_.erase(observer);
    }

protected:
    void tellObservers() const {
        for (const auto& [observer, changed] : observers_) changed();
    }

private:
    std::map<const void*, std::function<void()>> observers_;
};

} // namespace velmo::gtk
