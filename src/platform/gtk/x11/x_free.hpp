#pragma once

#include <X11/Xlib.h>

#include <memory>

namespace velmo::gtk {

// Owns what Xlib hands over to be freed with XFree (property data, a window's children, class hints).
struct XFreeDeleter {
    void operator()(void* data) const {
        if (data) XFree(data);
    }
};
template <typename T>
using XOwned = std::unique_ptr<T, XFreeDeleter>;

} // namespace velmo::gtk
