/*
 * Stores property values in one map ordered by window and then by property, so that a window's
 * values lie side by side and can be dropped as one range.
 */
#include "platform/gtk/x11/announced_properties.hpp"

namespace velmo::gtk {

void AnnouncedProperties::setAnnouncing(std::set<::Window> windows) {
    // Runs while announcing_ still holds the old set; a window in both sets keeps its values.
    for (const ::Window window : announcing_)
        if (!windows.count(window)) dropAllOf(window);
    announcing_ = std::move(windows);
}

const std::vector<unsigned long>* AnnouncedProperties::find(::Window window, Atom property) const {
    const auto found = values_.find({window, property});
    return found == values_.end() ? nullptr : &found->second;
}

const std::vector<unsigned long>& AnnouncedProperties::keep(::Window window, Atom property,
                                                            std::vector<unsigned long> value) {
    return values_.insert_or_assign({window, property}, std::move(value)).first->second;
}

void AnnouncedProperties::gone(::Window window) {
    dropAllOf(window);
    announcing_.erase(window);
}

void AnnouncedProperties::dropAllOf(::Window window) {
    // The window comes first in the key, so these bounds enclose exactly its entries.
    values_.erase(values_.lower_bound({window, Atom(0)}), values_.upper_bound({window, ~Atom(0)}));
}

} // namespace velmo::gtk
