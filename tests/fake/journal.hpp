#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace velmo::fake {

// Every call the product makes on the fake platform, in order, as one readable line each.
class Journal {
public:
    void record(std::string entry) { entries_.push_back(std::move(entry)); }
    const std::vector<std::string>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

    // The position of the first entry that starts with the prefix, or -1.
    long indexOf(const std::string& prefix) const {
        const auto found = std::find_if(entries_.begin(), entries_.end(),
                                        [&](const std::string& entry) { return entry.starts_with(prefix); });
        return found == entries_.end() ? -1 : long(found - entries_.begin());
    }

    std::vector<std::string> startingWith(const std::string& prefix) const {
        std::vector<std::string> matching;
        std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(matching),
                     [&](const std::string& entry) { return entry.starts_with(prefix); });
        return matching;
    }

private:
    std::vector<std::string> entries_;
};

} // namespace velmo::fake
