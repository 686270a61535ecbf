#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace velmo::gtk {

// Functions keyed by their observer, told in the order they began observing. An observer may stop or
// start observing, or go away, while the others are being told.
template <typename... Args>
class ObserverList {
public:
    using Function = std::function<void(Args...)>;

    // An empty function stops the observer's observing.
    void observe(const void* observer, Function told) {
        const auto found = std::find_if(entries_.begin(), entries_.end(),
                                        [observer](const auto& entry) { return entry.first == observer; });
        if (found != entries_.end()) entries_.erase(found);
        if (told) entries_.emplace_back(observer, std::move(told));
    }

    void tell(Args... args) const {
        std::vector<const void*> observers;
        for (const auto& entry : entries_) observers.push_back(entry.first);
        for (const void* observer : observers) {
            const auto found = std::find_if(entries_.begin(), entries_.end(),
                                            [observer](const auto& entry) { return entry.first == observer; });
            if (found == entries_.end()) continue;
            const Function told = found->second; // the observer may replace its function while told
            told(args...);
        }
    }

    bool empty() const { return entries_.empty(); }

private:
    std::vector<std::pair<const void*, Function>> entries_;
};

} // namespace velmo::gtk
