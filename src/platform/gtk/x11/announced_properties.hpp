#pragma once

#include <X11/Xlib.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace velmo::gtk {

// The properties of the windows that announce every change of them to this process (the root, and the
// other programs' clients once asked for their changes): kept from one snapshot to the next, and read
// again only once a change is announced. A property read before its window was asked is not kept, so
// no change can have gone unannounced since it was read.
class AnnouncedProperties {
public:
    // The windows that announce their changes from now on; what was kept of the others is dropped.
    void setAnnouncing(std::set<::Window> windows);
    bool announces(::Window window) const { return announcing_.count(window) != 0; }

    // The kept value; none when it must be read.
    const std::vector<unsigned long>* find(::Window window, Atom property) const;
    const std::vector<unsigned long>& keep(::Window window, Atom property, std::vector<unsigned long> value);

    void changed(::Window window, Atom property) { values_.erase({window, property}); }
    void gone(::Window window);

private:
    void dropAllOf(::Window window);

    std::set<::Window> announcing_;
    std::map<std::pair<::Window, Atom>, std::vector<unsigned long>> values_;
};

} // namespace velmo::gtk
