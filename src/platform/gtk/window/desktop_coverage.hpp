#pragma once

#include <functional>
#include <map>

#include "platform/gtk/window/coverage.hpp"

namespace velmo::gtk {

// A coverage as the X11 desktop window asks it: by its frame, observed under the window's address.
// It holds the window's observation for it until that window holds one of its own.
class DesktopCoverage {
public:
    explicit DesktopCoverage(Coverage& coverage) : coverage_(coverage) {}

    bool covers(platform::Rect area) const { return coverage_.covers({nullptr, area}); }
    bool reveals(platform::Rect area) const { return coverage_.reveals({nullptr, area}); }
    // An empty function stops the observer observing.
    void observe(const void* observer, std::function<void()> changed) {
        if (changed) observations_[observer] = coverage_.observe(std::move(changed));
        else observations_.erase(observer);
    }

private:
    Coverage& coverage_;
    std::map<const void*, Coverage::Observation> observations_;
};

} // namespace velmo::gtk
